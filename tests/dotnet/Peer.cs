// The .NET peer of the save-format tests: Mono's own BinaryFormatter, RijndaelManaged and
// Rfc2898DeriveBytes on the other side of every file and lock text we produce.
//
//   InwardPeer.exe write DIR           every kind of save file, with the fixture's known values
//   InwardPeer.exe check DIR           reads the files of DIR (ours) and compares with the fixture
//   InwardPeer.exe write-scene DIR     the records the game fills in the scene, with known values
//   InwardPeer.exe check-scene DIR     reads those files of DIR (ours) and compares with them
//   InwardPeer.exe dump FILE           a canonical text of the file's root object
//   InwardPeer.exe encrypt IN OUT      lines "passHex plainHex" -> lock texts
//   InwardPeer.exe decrypt IN OUT      lines "passHex text" -> plainHex, or FAIL
//   InwardPeer.exe nulls DIR           save files holding nulls where the game's classes allow them,
//                                      and a named-value list changed through its indexer
//   InwardPeer.exe base64 IN OUT       lines "textHex" -> the bytes Convert.FromBase64String gives, or FAIL
//   InwardPeer.exe utf8 IN OUT         lines "bytesHex" -> the UTF-16 units .NET decodes them to
//   InwardPeer.exe kat                 known answers: Rijndael-256 ECB and CBC, PBKDF2, lock texts
//   InwardPeer.exe bench               timings of the operations our benchmarks measure
//
// The fixture (Fixture below) is mirrored value for value by tests/dotnet/PeerFixture.h.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Security.Cryptography;
using System.Text;

// Not a game record: a class of the peer's own library that exercises what the game's records do
// not (a second library, every primitive, object members, jagged and rectangular arrays, boxed
// and inline structs), so that the codec's generic round trip is tested on Mono's layout of them.
[Serializable]
public class LayoutProbe
{
    public UnityEngine.Vector2 a;
    public UnityEngine.Vector2 b;
    public UnityEngine.Vector2[] arr;
    public object o;
    public object[] oa;
    public int[][] jag;
    public int[,] rect;
    public List<int> li;
    public string s;
    public Mezcla shared1;
    public Mezcla shared2;
    public char c;
    public double d;
    public long l;
    public decimal dec;
    public DateTime dt;
    public TimeSpan ts;
    public byte by;
    public sbyte sb;
    public short sh;
    public ushort us;
    public uint ui;
    public ulong ul;
    public char[] chars;
    public double[] doubles;
    public List<UnityEngine.Vector2> points;

    public static LayoutProbe Make()
    {
        var p = new LayoutProbe();
        p.a.x = 1; p.b.y = 2;
        p.arr = new UnityEngine.Vector2[2];
        p.o = 5;
        p.oa = new object[] { 1, "q", null, null, p.a, new Mezcla(), 2.5, 'z' };
        p.jag = new int[][] { new int[] { 1 }, null, new int[0] };
        p.rect = new int[2, 3] { { 1, 2, 3 }, { 4, 5, 6 } };
        p.li = new List<int>(); p.li.Add(7);
        p.s = "q";
        p.shared1 = new Mezcla(); p.shared1.password = "shared";
        p.shared2 = p.shared1;
        p.c = '\u00e9'; p.d = -1.0 / 3; p.l = long.MinValue; p.dec = 12345.678m;
        p.dt = new DateTime(2020, 2, 29, 12, 0, 0, DateTimeKind.Utc); p.ts = TimeSpan.FromMinutes(90);
        p.by = 200; p.sb = -100; p.sh = -30000; p.us = 60000; p.ui = 4000000000u; p.ul = ulong.MaxValue;
        p.chars = new[] { 'a', '\u00fc', '\u2603' };
        p.doubles = new[] { 0.0, double.NaN, double.MaxValue };
        p.points = new List<UnityEngine.Vector2>(); p.points.Add(new UnityEngine.Vector2(3, 4));
        return p;
    }

    // BinaryFormatter's object ids skip a number when an already-written object other than the
    // last one looked up is referenced again.
    public static List<Mezcla> IdSkips()
    {
        var a = new Mezcla(); a.password = "p1";
        var b = new Mezcla(); b.encryption = "e"; b.password = "p2";
        var list = new List<Mezcla>(); list.Add(a); list.Add(b); list.Add(a); list.Add(new Mezcla());
        return list;
    }
}

static class Cipher
{
    public const int Iterations = 1000;

    public static string Encrypt(string plain, string pass)
    {
        return EncryptWith(plain, pass, Random32(), Random32());
    }

    public static string EncryptWith(string plain, string pass, byte[] salt, byte[] iv)
    {
        byte[] plainBytes = Encoding.UTF8.GetBytes(plain);
        using (var password = new Rfc2898DeriveBytes(pass, salt, Iterations))
        {
            byte[] key = password.GetBytes(32);
            using (var rijndael = NewRijndael(CipherMode.CBC, PaddingMode.PKCS7))
            using (var encryptor = rijndael.CreateEncryptor(key, iv))
            using (var memory = new MemoryStream())
            {
                using (var crypto = new CryptoStream(memory, encryptor, CryptoStreamMode.Write))
                {
                    crypto.Write(plainBytes, 0, plainBytes.Length);
                    crypto.FlushFinalBlock();
                }
                return Convert.ToBase64String(salt.Concat(iv).Concat(memory.ToArray()).ToArray());
            }
        }
    }

    public static string Decrypt(string text, string pass)
    {
        byte[] all = Convert.FromBase64String(text);
        byte[] salt = all.Take(32).ToArray();
        byte[] iv = all.Skip(32).Take(32).ToArray();
        byte[] cipher = all.Skip(64).ToArray();
        using (var password = new Rfc2898DeriveBytes(pass, salt, Iterations))
        {
            byte[] key = password.GetBytes(32);
            using (var rijndael = NewRijndael(CipherMode.CBC, PaddingMode.PKCS7))
            using (var decryptor = rijndael.CreateDecryptor(key, iv))
            using (var memory = new MemoryStream(cipher))
            using (var crypto = new CryptoStream(memory, decryptor, CryptoStreamMode.Read))
            using (var plain = new MemoryStream())
            {
                crypto.CopyTo(plain);
                return Encoding.UTF8.GetString(plain.ToArray());
            }
        }
    }

    public static RijndaelManaged NewRijndael(CipherMode mode, PaddingMode padding)
    {
        var r = new RijndaelManaged();
        r.BlockSize = 256;
        r.KeySize = 256;
        r.Mode = mode;
        r.Padding = padding;
        return r;
    }

    static readonly RandomNumberGenerator random = RandomNumberGenerator.Create();
    static byte[] Random32()
    {
        var b = new byte[32];
        random.GetBytes(b);
        return b;
    }
}

static class Hex
{
    public static string Of(byte[] b)
    {
        var sb = new StringBuilder(b.Length * 2);
        foreach (byte x in b) sb.Append(x.ToString("x2"));
        return sb.ToString();
    }
    public static byte[] Parse(string s)
    {
        if (s == "-") return new byte[0];
        var b = new byte[s.Length / 2];
        for (int i = 0; i < b.Length; ++i) b[i] = Convert.ToByte(s.Substring(2 * i, 2), 16);
        return b;
    }
    public static string Text(string hex) { return Encoding.UTF8.GetString(Parse(hex)); }
    public static string OfText(string s) { string h = Of(Encoding.UTF8.GetBytes(s)); return h.Length == 0 ? "-" : h; }
}

// The known values of every file. Lists are built with Add, so capacities and change counters
// are what the game's own code would leave.
static class Fixture
{
    public static readonly string[][] Locks = {
        new[] { "m1HighScoreSt_A1b2C3d4", "12345" },
        new[] { "totalMoves-Time-0123abcd", "-7" },
        new[] { "CURRENT-PLUS-BALLS-X", "-2147483648" },
        new[] { "coins29coins29coins29coins29c", "0" },
        new[] { "p\u00e4ssw\u00f6rd \u00fcn\u00efcode \u2603", "2147483647" },
    };
    public const string UnlockedPass = "unlocked-pass";
    public const string UnlockedValue = "5";

    public static List<Mezcla> LockStore()
    {
        var list = new List<Mezcla>();
        foreach (var l in Locks)
        {
            var m = new Mezcla();
            m.isEncrypted = true;
            m.encryption = Cipher.Encrypt(l[1], l[0]);
            m.password = l[0];
            list.Add(m);
        }
        var open = new Mezcla();
        open.value = UnlockedValue;
        open.password = UnlockedPass;
        list.Add(open);
        return list;
    }

    static Storing_File Named(string key)
    {
        var f = new Storing_File();
        f.codename = key;
        return f;
    }

    public static string Huge()
    {
        var sb = new StringBuilder();
        for (int i = 0; i < 20000; ++i) sb.Append((char)('a' + i % 26));
        return sb.ToString();
    }

    public static List<Storing_File> NamedValues()
    {
        var list = new List<Storing_File>();
        Storing_File f;
        f = Named("strmv"); f.part.int_value = 10; list.Add(f);
        f = Named("wrldTknA"); f.part.bool_value = true; list.Add(f);
        f = Named("wrldTknZ"); list.Add(f);
        f = Named("ReachBlocksTime"); f.part.int_value = 7; list.Add(f);
        f = Named("colors_storing");
        f.part.array_bool_value = new bool[] { true, false, false, true, false, false, false, false, false, false, false, true };
        list.Add(f);
        f = Named("theVolume"); f.part.int_value = -3; list.Add(f);
        f = Named("text"); f.part.string_value = "Gr\u00fc\u00dfe, \u4e16\u754c \u2014 \u2603"; f.part.float_value = 0.1f; list.Add(f);
        f = Named("long"); f.part.string_value = new string('x', 200) + "\u00e9"; list.Add(f);
        f = Named("huge"); f.part.string_value = Huge(); list.Add(f);
        f = Named("floats");
        f.part.array_float_value = new float[] { 0f, -0f, float.Epsilon, float.MaxValue, float.NegativeInfinity, float.NaN, 1.5f };
        list.Add(f);
        f = Named("ints"); f.part.int_value = int.MinValue;
        f.part.array_int_value = new int[] { int.MinValue, -1, 0, 1, int.MaxValue };
        list.Add(f);
        f = Named("strings"); f.part.array_string_value = new string[] { "a", null, "a", "", null, null, "strmv" }; list.Add(f);
        f = Named("sparse"); f.part.array_string_value = new string[300];
        f.part.array_string_value[0] = "first"; f.part.array_string_value[299] = "last";
        list.Add(f);
        f = Named("empties");
        f.part.array_string_value = new string[0]; f.part.array_float_value = new float[0];
        f.part.array_int_value = new int[0]; f.part.array_bool_value = new bool[0];
        list.Add(f);
        return list;
    }

    public static int[] Ints(int n)
    {
        var a = new int[n];
        for (int i = 0; i < n; ++i) a[i] = unchecked(i * 7919 - n);
        return a;
    }
    public static readonly int[] IntSizes = { 0, 1, 57, 58, 1000, 1017, 5000 };

    static UnityEngine.Vector2 V(float x, float y) { return new UnityEngine.Vector2(x, y); }

    // File name -> root object, for every file but the lock store and the int arrays.
    public static List<KeyValuePair<string, object>> Records()
    {
        var files = new List<KeyValuePair<string, object>>();
        Action<string, object> add = (name, root) => files.Add(new KeyValuePair<string, object>(name, root));

        add("stored_data.infovalues", NamedValues());
        var first = new List<string>(); first.Add("Tut"); add("FirstInfo.save", first);
        var bools = new List<BoolFile>();
        foreach (bool b in new[] { true, false, true }) { var x = new BoolFile(); x.value = b; bools.Add(x); }
        add("boolLevels.sav", bools);
        var flag = new BoolFile(); flag.value = true; add("IntValue_flag.filedat", flag);
        add("IntValue_list.filedat", new List<BoolFile>());
        var exp = new ExpData(); exp.exp = 12.5f; exp.add = 0.75f; add("exp.filedat", exp);
        var levels = new List<SelectedLevelSavedData>();
        for (int i = 0; i < 20; ++i)
        {
            var l = new SelectedLevelSavedData();
            l.score001 = i * 100; l.score002 = i * 10; l.score003 = i; l.cleared = i % 2 == 0; l.unlocked = i < 5;
            levels.Add(l);
        }
        add("LevFile_01.filedat", levels);
        var one = new List<SelectedLevelSavedData>(); one.Add(new SelectedLevelSavedData()); add("LevFile_060.filedat", one);
        var amounts = new List<ObjectAmmount>();
        amounts.Add(new ObjectAmmount("coins", 250, true));
        amounts.Add(new ObjectAmmount("gems", -1, false));
        amounts.Add(new ObjectAmmount(null, 0, false));
        add("SFile3.filedat", amounts);
        var unlockedValue = new TheUnlockedValue(); unlockedValue.value = 42; add("SFile7.filedat", unlockedValue);
        var options = new someoptionsdata(); options.musicVolume = 0.5f; options.trailRenderer = false; add("optidat.filedat", options);
        var info = new SomeInfo(); info.ballsAmmount = 3; info.isInfinite = true; info.ranA = 1; info.ranB = 9;
        info.interModes = new List<int> { 1, 0 };
        add("SomeInfo.filedat", info);
        var nlck = new UnlockedThings(); nlck.modes = 3; add("nlck.filedat", nlck);
        var nlckList = new UnlockedThings(); nlckList.modes = 1; nlckList.inter = new List<int>();
        for (int i = 5; i <= 9; ++i) nlckList.inter.Add(i);
        add("nlck_list.filedat", nlckList);
        var templates = new BricksBlock[4];
        templates[0] = new BricksBlock(); templates[0].powerUpValue = -2; templates[0].dangerFinish = true;
        templates[1] = new BricksBlock(); templates[1].powerUpValue = 1; templates[1].isFull = true; templates[1].isGravity = true;
        templates[1].health = 12; templates[1].normalGravity = V(0.5f, -1f); templates[1].gravityStrenght = 2.5f;
        templates[3] = new BricksBlock(); templates[3].powerUpValue = 2; templates[3].isFull = true; templates[3].blast = true;
        templates[3].health = 3; templates[3].blastStrenght = 1.25f; templates[3].damageStrenght = 4;
        add("templates.bin", templates);
        var grid = new SerializableIntListDouble(); grid.name = "grid";
        var row = new SerializableIntList(); row.values.Add(1); row.values.Add(2); row.values.Add(3);
        grid.values.Add(row); grid.values.Add(new SerializableIntList()); grid.values.Add(new SerializableIntList());
        add("serializable_ints.bin", grid);
        return files;
    }

    // File name -> root object for the records the game fills in the scene (the stand-ins keep
    // the names of scene objects). No two members share an object. Mirrored value for value by
    // ForEachSceneRecordFile in tests/state/StatePeerTest.cpp.
    public static List<KeyValuePair<string, object>> SceneRecords()
    {
        var files = new List<KeyValuePair<string, object>>();
        Action<string, object> add = (name, root) => files.Add(new KeyValuePair<string, object>(name, root));

        var levels = new List<SelectedLevelDataList>();
        var full = new SelectedLevelDataList();
        full.name = "Block 1"; full.level = new LevelConfigurationMap2(); full.saveData = new SelectedLevelSavedData();
        full.saveData.score001 = 900; full.saveData.score003 = -1; full.saveData.cleared = true;
        full.unlockedRequirement = 3; full.cost = 250; full.bonus = int.MinValue;
        levels.Add(full);
        levels.Add(new SelectedLevelDataList());
        var named = new SelectedLevelDataList(); named.name = "Bl\u00f6ck \u2603"; named.saveData = new SelectedLevelSavedData();
        named.bonus = int.MaxValue;
        levels.Add(named);
        add("SelectedLevelDataList.bin", levels);

        var lists = new List<ObjectsList>();
        var menu = new ObjectsList(); menu.name = "menu"; menu.objectsList = new List<UnityEngine.GameObject>();
        menu.objectsList.Add(new UnityEngine.GameObject("Play")); menu.objectsList.Add(null);
        menu.objectsList.Add(new UnityEngine.GameObject(null)); menu.objectsList.Add(new UnityEngine.GameObject("HowToPlay"));
        menu.objectsList.Add(new UnityEngine.GameObject(""));
        lists.Add(menu);
        lists.Add(new ObjectsList());
        var empty = new ObjectsList(); empty.name = ""; empty.objectsList = new List<UnityEngine.GameObject>(); lists.Add(empty);
        var alsoEmpty = new ObjectsList(); alsoEmpty.objectsList = new List<UnityEngine.GameObject>(); lists.Add(alsoEmpty);
        add("ObjectsList.bin", lists);

        var finds = new List<ObjectName>();
        var find = new ObjectName(); find.find = new UnityEngine.Component("HowToPlay"); finds.Add(find);
        finds.Add(new ObjectName());
        add("ObjectName.bin", finds);
        var one = new ObjectName(); one.find = new UnityEngine.Component("REF"); add("ObjectName_one.bin", one);
        return files;
    }
}

static class Canonical
{
    // A deterministic text of an object graph: fields in declaration order, floats with their
    // bits, lists with capacity and change counter.
    public static string Of(object o)
    {
        var sb = new StringBuilder();
        Append(o, sb);
        return sb.ToString();
    }

    static void Append(object o, StringBuilder sb)
    {
        if (o == null) { sb.Append("null"); return; }
        Type t = o.GetType();
        if (o is string) { AppendString((string)o, sb); return; }
        if (o is float)
        {
            float f = (float)o;
            sb.Append(f.ToString("R", CultureInfo.InvariantCulture)).Append("/").Append(BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"));
            return;
        }
        if (o is bool) { sb.Append((bool)o ? "true" : "false"); return; }
        if (t.IsPrimitive) { sb.Append(Convert.ToString(o, CultureInfo.InvariantCulture)); return; }
        if (t.IsArray)
        {
            sb.Append("[");
            bool firstItem = true;
            foreach (object item in (Array)o) { if (!firstItem) sb.Append(","); firstItem = false; Append(item, sb); }
            sb.Append("]");
            return;
        }
        if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>))
        {
            int capacity = (int)t.GetProperty("Capacity").GetValue(o, null);
            int version = (int)t.GetField("_version", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(o);
            sb.Append("List(cap=").Append(capacity).Append(",ver=").Append(version).Append(")[");
            bool firstItem = true;
            foreach (object item in (System.Collections.IEnumerable)o) { if (!firstItem) sb.Append(","); firstItem = false; Append(item, sb); }
            sb.Append("]");
            return;
        }
        sb.Append(t.FullName).Append("{");
        bool firstField = true;
        foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic).OrderBy(x => x.MetadataToken))
        {
            if (!firstField) sb.Append(",");
            firstField = false;
            sb.Append(f.Name).Append("=");
            Append(f.GetValue(o), sb);
        }
        sb.Append("}");
    }

    static void AppendString(string s, StringBuilder sb)
    {
        sb.Append('"');
        foreach (char c in s)
        {
            if (c == '"' || c == '\\') sb.Append('\\').Append(c);
            else if (c < 0x20 || c > 0x7e) sb.Append("\\u").Append(((int)c).ToString("x4"));
            else sb.Append(c);
        }
        sb.Append('"');
    }

    // A lock record with its text replaced by the value it deciphers to under its pass phrase.
    public static string OfLock(Mezcla m, string plain)
    {
        return "Mezcla{isEncrypted=" + (m.isEncrypted ? "true" : "false") + ",value=" + Of(m.value) +
               ",plain=" + Of(plain) + ",password=" + Of(m.password) + "}";
    }
}

static class Program
{
    static byte[] Serialize(object root)
    {
        using (var s = new MemoryStream())
        {
            new BinaryFormatter().Serialize(s, root);
            return s.ToArray();
        }
    }

    static object Deserialize(byte[] bytes)
    {
        using (var s = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(s);
    }

    static byte[] IntsToBytes(int[] ints)
    {
        // The toolkit's FromIntToByte hands out the stream's whole internal buffer.
        var s = new MemoryStream();
        new BinaryFormatter().Serialize(s, ints);
        return s.GetBuffer();
    }

    static int Write(string dir)
    {
        Directory.CreateDirectory(dir);
        File.WriteAllBytes(Path.Combine(dir, "optidat.mzc"), Serialize(Fixture.LockStore()));
        foreach (var f in Fixture.Records()) File.WriteAllBytes(Path.Combine(dir, f.Key), Serialize(f.Value));
        foreach (int n in Fixture.IntSizes) File.WriteAllBytes(Path.Combine(dir, "ints_" + n + ".bin"), IntsToBytes(Fixture.Ints(n)));
        File.WriteAllBytes(Path.Combine(dir, "layout_probe.bin"), Serialize(LayoutProbe.Make()));
        File.WriteAllBytes(Path.Combine(dir, "layout_idskips.bin"), Serialize(LayoutProbe.IdSkips()));
        Console.WriteLine("wrote " + dir);
        return 0;
    }

    // Files as the game's own .NET code can leave them: nulls in strings, parts, lists and list
    // entries (each class's field initialisers aside), and a store whose entries were replaced
    // through List<T>'s indexer, as the store's InputValueInStored does.
    static int Nulls(string dir)
    {
        Directory.CreateDirectory(dir);
        var locks = new List<Mezcla>();
        var locked = new Mezcla();
        locked.isEncrypted = true; locked.value = null; locked.password = "m1HighScoreSt_A1b2C3d4";
        locked.encryption = Cipher.Encrypt("12", locked.password);
        locks.Add(locked);
        File.WriteAllBytes(Path.Combine(dir, "optidat.mzc"), Serialize(locks));

        var named = new List<Storing_File>();
        var noPart = new Storing_File(); noPart.codename = "strmv"; noPart.part = null; named.Add(noPart);
        var noKey = new Storing_File(); noKey.codename = null; noKey.part.int_value = 4; named.Add(noKey);
        var entries = new Storing_File(); entries.codename = "strings";
        entries.part.array_string_value = new string[] { null, "a", null }; named.Add(entries);
        File.WriteAllBytes(Path.Combine(dir, "stored_data.infovalues"), Serialize(named));

        var first = new List<string>(); first.Add(null); first.Add("Tut");
        File.WriteAllBytes(Path.Combine(dir, "FirstInfo.save"), Serialize(first));
        var info = new SomeInfo(); info.interModes = null;
        File.WriteAllBytes(Path.Combine(dir, "SomeInfo.filedat"), Serialize(info));
        var grid = new SerializableIntListDouble(); grid.values = null;
        File.WriteAllBytes(Path.Combine(dir, "grid.bin"), Serialize(grid));

        // Three keys added, one saved (replaced by itself), one replaced by a new record.
        var store = new List<Storing_File>();
        foreach (var key in new[] { "strmv", "wrldTknA", "theVolume" }) { var f = new Storing_File(); f.codename = key; store.Add(f); }
        store[0].part.int_value = 10;
        for (int i = 0; i < store.Count; ++i) if (store[i].codename == "strmv") store[i] = store[0];
        var replacement = new Storing_File(); replacement.codename = "wrldTknA"; replacement.part.bool_value = true;
        for (int i = 0; i < store.Count; ++i) if (store[i].codename == "wrldTknA") store[i] = replacement;
        File.WriteAllBytes(Path.Combine(dir, "replaced.infovalues"), Serialize(store));
        Console.WriteLine("wrote " + dir);
        return 0;
    }

    static string LocksText(List<Mezcla> list, bool decipher)
    {
        var sb = new StringBuilder();
        sb.Append("List(cap=").Append(list.Capacity).Append(",ver=")
          .Append((int)typeof(List<Mezcla>).GetField("_version", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(list)).Append(")");
        for (int i = 0; i < list.Count; ++i)
        {
            Mezcla m = list[i];
            string plain = !m.isEncrypted ? m.value : decipher ? Cipher.Decrypt(m.encryption, m.password) : Fixture.Locks[i][1];
            sb.Append(" ").Append(Canonical.OfLock(m, plain));
        }
        return sb.ToString();
    }

    static int WriteScene(string dir)
    {
        Directory.CreateDirectory(dir);
        foreach (var f in Fixture.SceneRecords()) File.WriteAllBytes(Path.Combine(dir, f.Key), Serialize(f.Value));
        Console.WriteLine("wrote " + dir);
        return 0;
    }

    static int CheckScene(string dir)
    {
        int failures = 0;
        foreach (var f in Fixture.SceneRecords())
        {
            string expected = Canonical.Of(f.Value), actual;
            try { actual = Canonical.Of(Deserialize(File.ReadAllBytes(Path.Combine(dir, f.Key)))); }
            catch (Exception e) { actual = e.GetType().Name + ": " + e.Message; }
            if (expected == actual) { Console.WriteLine("OK " + f.Key); continue; }
            ++failures;
            Console.WriteLine("FAIL " + f.Key);
            Console.WriteLine("  expected: " + expected);
            Console.WriteLine("  actual:   " + actual);
        }
        Console.WriteLine(failures == 0 ? "ALL OK" : failures + " FAILED");
        return failures == 0 ? 0 : 1;
    }

    static int Check(string dir)
    {
        int failures = 0;
        Action<string, string, string> compare = (name, expected, actual) =>
        {
            if (expected == actual) { Console.WriteLine("OK " + name); return; }
            ++failures;
            Console.WriteLine("FAIL " + name);
            Console.WriteLine("  expected: " + expected);
            Console.WriteLine("  actual:   " + actual);
        };
        Func<string, object> read = name => Deserialize(File.ReadAllBytes(Path.Combine(dir, name)));
        Action<string, Action> guarded = (name, body) =>
        {
            try { body(); }
            catch (Exception e) { ++failures; Console.WriteLine("FAIL " + name + ": " + e.GetType().Name + ": " + e.Message); }
        };

        guarded("optidat.mzc", () =>
        {
            var expected = Fixture.LockStore();
            var actual = (List<Mezcla>)read("optidat.mzc");
            compare("optidat.mzc", LocksText(expected, false), LocksText(actual, true));
        });
        foreach (var f in Fixture.Records())
        {
            var file = f;
            guarded(file.Key, () => compare(file.Key, Canonical.Of(file.Value), Canonical.Of(read(file.Key))));
        }
        foreach (int n in Fixture.IntSizes)
        {
            string name = "ints_" + n + ".bin";
            guarded(name, () =>
            {
                byte[] bytes = File.ReadAllBytes(Path.Combine(dir, name));
                compare(name + " buffer", IntsToBytes(Fixture.Ints(n)).Length.ToString(), bytes.Length.ToString());
                compare(name, Canonical.Of(Fixture.Ints(n)), Canonical.Of(Deserialize(bytes)));
            });
        }
        Console.WriteLine(failures == 0 ? "ALL OK" : failures + " FAILED");
        return failures == 0 ? 0 : 1;
    }

    static int Lines(string input, string output, Func<string[], string> each)
    {
        var results = new List<string>();
        foreach (string line in File.ReadAllLines(input))
        {
            if (line.Length == 0) continue;
            string[] parts = line.Split(' ');
            string result;
            try { result = each(parts); }
            catch (Exception) { result = "FAIL"; }
            results.Add(result);
        }
        File.WriteAllLines(output, results.ToArray());
        return 0;
    }

    // "0041 fffd d83d dca9": every UTF-16 unit of `s` in hex ("-" for none).
    static string Utf16Units(string s)
    {
        if (s.Length == 0) return "-";
        return string.Join(" ", s.Select(c => ((int)c).ToString("x4")).ToArray());
    }

    // Deterministic inputs (xorshift32), so that a table printed once stays reproducible.
    static uint state = 0x9E3779B9u;
    static byte[] Bytes(int n)
    {
        var b = new byte[n];
        for (int i = 0; i < n; ++i) { state ^= state << 13; state ^= state >> 17; state ^= state << 5; b[i] = (byte)state; }
        return b;
    }
    static byte[] Fill(int n, Func<int, int> f) { var b = new byte[n]; for (int i = 0; i < n; ++i) b[i] = (byte)f(i); return b; }

    static int Kat()
    {
        var ecbKeys = new List<byte[]> { new byte[32], Fill(32, i => 0xff), Fill(32, i => i) };
        var ecbBlocks = new List<byte[]> { new byte[32], Fill(32, i => 0xff), Fill(32, i => 0x20 + i) };
        for (int k = 0; k < 3; ++k) { ecbKeys.Add(Bytes(32)); ecbBlocks.Add(Bytes(32)); }
        for (int k = 0; k < ecbKeys.Count; ++k)
        {
            byte[] key = ecbKeys[k], block = ecbBlocks[k], cipher = new byte[32];
            using (var r = Cipher.NewRijndael(CipherMode.ECB, PaddingMode.None))
            using (var e = r.CreateEncryptor(key, new byte[32]))
                e.TransformBlock(block, 0, 32, cipher, 0);
            Console.WriteLine("ecb " + Hex.Of(key) + " " + Hex.Of(block) + " " + Hex.Of(cipher));
        }
        foreach (int n in new[] { 0, 1, 15, 31, 32, 33, 63, 64, 100 })
        {
            byte[] key = Bytes(32), iv = Bytes(32), plain = Bytes(n);
            byte[] cipher;
            using (var r = Cipher.NewRijndael(CipherMode.CBC, PaddingMode.PKCS7))
            using (var e = r.CreateEncryptor(key, iv))
                cipher = e.TransformFinalBlock(plain, 0, plain.Length);
            Console.WriteLine("cbc " + Hex.Of(key) + " " + Hex.Of(iv) + " " + (n == 0 ? "-" : Hex.Of(plain)) + " " + Hex.Of(cipher));
        }
        var passes = new[] { "password", "", "p\u00e4ssw\u00f6rd \u2603", new string('k', 70), "m1HighScoreSt_A1b2C3d4" };
        var sizes = new[] { "32,32", "7,20,1,36", "64" };
        int p = 0;
        foreach (int iterations in new[] { 1, 2, 1000 })
        {
            foreach (int saltLength in new[] { 8, 32 })
            {
                string pass = passes[p++ % passes.Length];
                byte[] salt = Bytes(saltLength);
                string sizeList = sizes[p % sizes.Length];
                var output = new List<byte>();
                using (var d = new Rfc2898DeriveBytes(pass, salt, iterations))
                    foreach (string s in sizeList.Split(',')) output.AddRange(d.GetBytes(int.Parse(s)));
                Console.WriteLine("pbkdf2 " + Hex.OfText(pass) + " " + Hex.Of(salt) + " " + iterations + " " + sizeList + " " + Hex.Of(output.ToArray()));
            }
        }
        var plains = new[] { "0", "-2147483648", "", new string('9', 32), "\u00fcn\u00efcode \u2603" };
        for (int k = 0; k < plains.Length; ++k)
        {
            string pass = passes[(k + 2) % passes.Length];
            byte[] salt = Bytes(32), iv = Bytes(32);
            Console.WriteLine("lock " + Hex.OfText(pass) + " " + Hex.OfText(plains[k]) + " " + Hex.Of(salt) + " " + Hex.Of(iv) + " " +
                              Cipher.EncryptWith(plains[k], pass, salt, iv));
        }
        return 0;
    }

    // The named-value store of the benchmarks: the game's keys, then more of the same shape, to 50.
    static readonly string[] GameKeys = {
        "strmv", "wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX", "wrldTknY", "wrldTknZ",
        "red_uce", "ReachBlocksTime", "ReachClassicTime", "ReachBlocksHits", "ReachClassicHits", "levelSkipSaved",
        "theOnlineWait", "theAutoWait", "upScoreTime", "upScoreHits", "theVolume", "animated", "shooter_color",
        "bullets_color", "colors_storing" };

    public static List<Storing_File> BenchStore()
    {
        var list = new List<Storing_File>();
        for (int i = 0; i < 50; ++i)
        {
            var f = new Storing_File();
            f.codename = i < GameKeys.Length ? GameKeys[i] : "extraNamedValue" + i;
            if (f.codename == "colors_storing") f.part.array_bool_value = new bool[12];
            else if (i % 3 == 0) f.part.int_value = i * 37;
            else if (i % 3 == 1) f.part.bool_value = i % 2 == 0;
            else f.part.float_value = i * 0.5f;
            list.Add(f);
        }
        return list;
    }

    static double Time(Action a, int n)
    {
        a();
        double best = double.MaxValue;
        for (int run = 0; run < 5; ++run)
        {
            var sw = Stopwatch.StartNew();
            for (int i = 0; i < n; ++i) a();
            best = Math.Min(best, sw.Elapsed.TotalMilliseconds * 1000.0 / n);
        }
        return best;
    }

    static int Bench()
    {
        const string pass = "m1HighScoreSt_A1b2C3d4";
        string text = Cipher.Encrypt("123456", pass);
        Console.WriteLine("mono lock_read_us " + Time(() => { string v = Cipher.Decrypt(text, pass); text = Cipher.Encrypt(v, pass); }, 50).ToString("F1", CultureInfo.InvariantCulture));
        Console.WriteLine("mono lock_write_us " + Time(() => Cipher.Encrypt("123456", pass), 50).ToString("F1", CultureInfo.InvariantCulture));
        byte[] salt = new byte[32];
        Console.WriteLine("mono pbkdf2_us " + Time(() => { using (var d = new Rfc2898DeriveBytes(pass, salt, 1000)) d.GetBytes(32); }, 50).ToString("F1", CultureInfo.InvariantCulture));
        var store = BenchStore();
        byte[] bytes = Serialize(store);
        Console.WriteLine("mono store_bytes " + bytes.Length);
        Console.WriteLine("mono store_write_us " + Time(() => Serialize(store), 500).ToString("F1", CultureInfo.InvariantCulture));
        Console.WriteLine("mono store_read_us " + Time(() => Deserialize(bytes), 500).ToString("F1", CultureInfo.InvariantCulture));
        return 0;
    }

    static int Main(string[] args)
    {
        try
        {
            string command = args.Length > 0 ? args[0] : "";
            switch (command)
            {
                case "write": return Write(args[1]);
                case "check": return Check(args[1]);
                case "write-scene": return WriteScene(args[1]);
                case "check-scene": return CheckScene(args[1]);
                case "dump": Console.WriteLine(Canonical.Of(Deserialize(File.ReadAllBytes(args[1])))); return 0;
                case "encrypt": return Lines(args[1], args[2], p => Cipher.Encrypt(Hex.Text(p[1]), Hex.Text(p[0])));
                case "decrypt": return Lines(args[1], args[2], p => Hex.OfText(Cipher.Decrypt(p[1], Hex.Text(p[0]))));
                case "nulls": return Nulls(args[1]);
                case "base64": return Lines(args[1], args[2], p => { byte[] b = Convert.FromBase64String(Hex.Text(p[0])); return b.Length == 0 ? "-" : Hex.Of(b); });
                case "utf8": return Lines(args[1], args[2], p => Utf16Units(Encoding.UTF8.GetString(Hex.Parse(p[0]))));
                case "kat": return Kat();
                case "bench": return Bench();
                case "bench-store": File.WriteAllBytes(args[1], Serialize(BenchStore())); return 0;
            }
            Console.Error.WriteLine("usage: InwardPeer.exe write DIR | check DIR | write-scene DIR | check-scene DIR | dump FILE | encrypt IN OUT | decrypt IN OUT | kat | bench");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("peer: " + e);
            return 1;
        }
    }
}
