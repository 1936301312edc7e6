// The save-file record classes as the game's .NET build declares them, compiled into an assembly
// named "Assembly-CSharp" (version 0.0.0.0, neutral culture, no public key): exactly the library
// name our streams record (setting saves.libraryName), so BinaryFormatter on Mono resolves our
// files to these classes with no binder. Names, member order and defaults are the save format;
// odd spellings (ammount, Strenght) are deliberate.
using System;
using System.Collections.Generic;

namespace UnityEngine
{
    // Unity's own Vector2 is not [Serializable] for BinaryFormatter; the game's 2D vectors are
    // written as this value type of the game's library instead (members x, y).
    [Serializable]
    public struct Vector2
    {
        public float x;
        public float y;
        public Vector2(float x, float y) { this.x = x; this.y = y; }
    }

    // Scene objects and components are not [Serializable] either; where a record of the game
    // refers to one, the stream keeps the name of its object in these stand-ins.
    [Serializable]
    public class GameObject
    {
        public string name;
        public GameObject(string name) { this.name = name; }
    }

    [Serializable]
    public class Component
    {
        public string name;
        public Component(string name) { this.name = name; }
    }
}

// Locked value.
[Serializable]
public class Mezcla
{
    public bool isEncrypted;
    public string value = "";
    public string encryption = "";
    public string password = "";
}

// Named-value store.
[Serializable]
public class Storing_File
{
    public string codename = "";
    public Storing_File_Part part = new Storing_File_Part();
}

[Serializable]
public class Storing_File_Part
{
    public string string_value;
    public float float_value;
    public int int_value;
    public bool bool_value;
    public string[] array_string_value;
    public float[] array_float_value;
    public int[] array_int_value;
    public bool[] array_bool_value;
}

// Record files.
[Serializable]
public class BoolFile
{
    public bool value;
}

[Serializable]
public class ExpData
{
    public float exp;
    public float add;
}

[Serializable]
public class SelectedLevelSavedData
{
    public int score001;
    public int score002;
    public int score003;
    public bool cleared;
    public bool unlocked;
}

[Serializable]
public class ObjectAmmount
{
    public string name;
    public int ammount;
    public bool somScor;
    public ObjectAmmount(string n, int a, bool l) { name = n; ammount = a; somScor = l; }
}

[Serializable]
public class someoptionsdata
{
    public int musicMode = 2;
    public int ballsRanA = 2;
    public int ballsRanB = 6;
    public int particleQuality = 0;
    public float musicVolume = 0.25f;
    public float fxVolume = 0.25f;
    public int ballsAmmount = 4;
    public bool trailRenderer = true;
    public int unlockedLevels = 1;
}

[Serializable]
public class SomeInfo
{
    public int ballsAmmount;
    public bool isInfinite;
    public int ranA;
    public int ranB;
    public List<int> interModes = new List<int>();
}

[Serializable]
public class UnlockedThings
{
    public List<int> inter;
    public int modes;
}

[Serializable]
public class TheUnlockedValue
{
    public int value;
}

[Serializable]
public class SerializableIntList
{
    public List<int> values = new List<int>();
}

[Serializable]
public class SerializableIntListDouble
{
    public string name;
    public List<SerializableIntList> values = new List<SerializableIntList>();
}

[Serializable]
public class _IntVector2File
{
    public int x;
    public int y;
}

// Cell template record (whole-board templates).
[Serializable]
public class BricksBlock
{
    public int powerUpValue;
    public bool isFull;
    public bool isGravity;
    public bool isAddBalls;
    public bool fire;
    public bool blast;
    public bool damageBalls;
    public bool fasterBalls;
    public bool rebootHealth;
    public bool rebootTime;
    public bool bulletBall;
    public bool goThroughBall;
    public bool dangerFinish;
    public int health;
    public UnityEngine.Vector2 normalGravity;
    public float gravityStrenght;
    public int ammountAddBalls;
    public float fasterBallSpeed;
    public float fireStrenght;
    public float blastStrenght;
    public int damageStrenght;
}

// Records filled in the scene or in data assets (no file of the game holds them).
[Serializable]
public class LevelConfigurationMap2
{
}

[Serializable]
public class SelectedLevelDataList
{
    public string name;
    public LevelConfigurationMap2 level;
    public SelectedLevelSavedData saveData;
    public int unlockedRequirement;
    public int cost;
    public int bonus;
}

[Serializable]
public class ObjectsList
{
    public string name;
    public List<UnityEngine.GameObject> objectsList;
}

[Serializable]
public class ObjectName
{
    public UnityEngine.Component find;
}
