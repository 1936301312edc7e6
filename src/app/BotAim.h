#pragma once
// BotAim: where the aiming bot sends a turn's stream. Before a turn it copies what the balls can meet
// (every collider taking part in queries: bricks with their energy and type, walls, the ball set's
// frame, the border blockers) into a private engine, and there flies the whole turn for each direction
// it tries with the game's own ball set and launcher: the same launch pace, the same shot spread, the
// same contact rules (hit allowance, the last ball's two hits, the sound-mute window), explosions and
// the Time mode's timer. The game's engine, its random sequence, its bricks and colliders are only
// read: the private engine has its own clock, random source and physics, and is gone when Choose
// returns.
//
//   BotAim aim;
//   BotAim::Choice c = aim.Choose(*launcher, *balls, *grid);   // before the turn
//   Input::Current().QueueTap(screenPointOf(c.aimPoint), frame);  // the launcher does the shooting
//
// Bent travel (the gravity power) is flown too: every pool ball's bend was drawn when the turn was
// made ready, and the copy's balls take the same bends in the same launch order.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace inward {

class HexaGrid;
class NewBulletsController;
class NewCenterThrow;

class BotAim {
public:
  // One part of the stream: from ball `fromBall` of the turn on (0-based), the held pointer is at
  // `aimPoint` (world) / `screenPoint` (pixels).
  struct Part {
    int fromBall = 0;
    Vector2 aimPoint, screenPoint;
  };
  struct Choice {
    Vector2 aimPoint;     // world point to press at (on the board, off the buttons): the first part's
    Vector2 screenPoint;  // the same as a screen pixel, where the press goes
    std::vector<Part> parts;  // the stream in parts (the first is the press; a finger drags to the rest)
    float value = 0;    // the direction's value (below)
    int tried = 0;      // turns flown on the copy (every direction of every part, every sample)
    double ms = 0;      // real time the choice took
    bool cleared = false;  // the best flight emptied the board
    int broken = 0;        // bricks the best flight broke
    int nearLeft = 0;      // bricks it left that can step into the ring (the worst of its draws)
  };

  // What a flown turn did to the private copy.
  struct Outcome {
    int energyTaken = 0;     // energy taken off bricks (a broken brick counts all it had)
    int broken = 0;          // bricks broken
    int nearLeft = 0;        // bricks left that can step into the danger ring at the next inward step
    bool cleared = false;    // no brick left
    float value = 0;
    long long ballSteps = 0;  // fixed steps times balls in flight: what the flight cost
  };

  // The directions tried: `coarse` evenly around the launcher, then `refine` rounds around the best
  // (each halves the step), plus every brick straight on while at most `straightOnBricks` are left.
  int coarse = 36;
  int refine = 3;
  // The stream in parts: a part for every `ballsPerPart` balls of the turn, at most `maxParts`; each
  // later part is chosen with the earlier ones fixed, the balls after it still going its way (a
  // finger that stops moving), over `laterCoarse` directions around the launcher.
  // In the Hits mode a ball's few hits go to the first bricks on its way, so the stream is split finer.
  int maxParts = 3;
  int ballsPerPart = 4;
  int maxPartsHits = 9;
  int ballsPerPartHits = 2;
  int laterCoarse = 18;
  int straightOnBricks = 12;
  // Fixed-step cap of one flown turn (the stuck-ball watch's 21 s and a margin).
  int maxSteps = 1300;
  // Each direction is flown `samples` times, each with its own draw of the shot spread and the
  // mute window (seeds `seed`, `seed` + 1, ...; the same for every direction), and the values averaged:
  // a stream bounces chaotically, and one draw would pick the luckiest direction, not the best.
  int samples = 3;
  int samplesHits = 4;  // a Hits turn turns on a few contacts each: its outcomes scatter more
  std::uint32_t seed = 7;
  // What one choice may fly, in ball steps (a late stream of a hundred balls with many hits costs
  // thousands a flight): past it the choice takes fewer samples, directions and parts.
  long long budgetBallSteps = 3'000'000;

  // Chooses the aim point for the turn about to start. Reads the game; changes nothing in it.
  Choice Choose(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid);
  // Flies one turn towards `aimPoint` on a fresh private copy of the play. For tests and tools.
  Outcome Fly(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid,
              Vector2 aimPoint);
  // The same for a stream in parts, with the copy's draws from `flightSeed`.
  Outcome Fly(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid,
              const std::vector<Part>& plan, std::uint32_t flightSeed);

private:
  struct Shape {
    Vector3 position;              // the source object's world position (explosions measure from it)
    std::vector<Vector2> points;   // polygon, relative to `position`; empty for a circle
    float radius = 0;              // circle (centre at `position` + `circleOffset`)
    Vector2 circleOffset;
    int layer = 0;
    bool trigger = false;
    bool ballSetWall = false;  // the ball set's own frame (its contacts are ignored until a free step)
    int cell = -1;             // index into `cells` when a brick
  };
  struct Cell {
    int brickType = 0, energy = 0, scoreEnergy = 0, energyStoredValue = 0;
    bool nearBrick = false;  // a danger cell is among its inward links
    float weight = 1;  // how much a point of its energy matters (nearer the ring: more)
    float threat = 0;  // what breaking it is worth: a brick next to the ring ends the game at the
                       // inward step, one a cell further out will stand there after it, ...
  };
  struct Turn {
    bool timeMode = true;
    int bullets = 0, hits = 0, waitFrame = 0, speedFor = 0;
    float ballSpeed = 0, radial = 0, waitingTime = 0;
    Vector3 spawn;
    std::vector<float> speedFor5;
    // The pool's balls in launch order: bent travel (the gravity power) and where each one bends to,
    // drawn when the turn was made ready. The bend's 5-percent-shy draw is the copy's own.
    struct Bend {
      int movementkind = 0;
      Vector2 gravity;
      float changeDirection = 8;
    };
    std::vector<Bend> pool;
  };

  void Snapshot(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid);
  Outcome FlyTurn(const std::vector<Part>& plan, std::uint32_t flightSeed) const;
  Vector2 AimPointFor(float degrees) const;

  std::vector<Shape> shapes;
  std::vector<Cell> cells;
  Turn turn;
  Vector2 reach;  // half extents of the view (less a margin): aim points stay within them
};

}  // namespace inward
