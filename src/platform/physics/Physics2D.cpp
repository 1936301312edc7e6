#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/io/Debug.h"
#include "platform/core/GameObject.h"

// Sections (search for the banner):
//   [SHAPES]     world shapes built from a collider: transform, convex hull, normals, bounds
//   [CASTS]      a swept circle against a circle or a convex polygon, exactly
//   [OVERLAPS]   shape against shape, touching included
//   [GRID]       the uniform-grid broad phase and the lazy refresh of moved colliders
//   [QUERIES]    casts and overlaps through the grid
//   [CONTACTS]   pairs of the fixed step and their callbacks
//   [FACADE]     static entry points, registration, validation

namespace inward {
namespace {

// Shapes closer than this count as touching. Small against the board (cells of ~0.2 units) but above
// float noise there, so neighbours laid out edge to edge touch the same way on every machine.
constexpr float kTouchSlop = 1e-5f;
constexpr int kInlineVertices = 8;
// A shape wider than this many cells goes to the list every query checks instead of the cells.
constexpr float kLargeShapeCells = 8.f;
// The grid never has more cells than this; a wider spread makes the cells bigger.
constexpr int kMaxGridCells = 1 << 14;
// Cell side relative to the median shape extent: a cell a little wider than a cell of the board, so a
// short cast touches 1 to 4 cells with a handful of entries each (the board bench is flat from 0.8
// to 2.5; wider cells would slow long rays and moving shapes).
constexpr float kCellPerShape = 1.5f;

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// ======================================================================== [SHAPES]

struct Shape {
  enum Kind : std::uint8_t { None, Circle, Polygon };
  Kind kind = None;
  int count = 0;
  Vector2 center;    // circle centre, or the polygon's vertex mean
  float radius = 0;  // circle radius, or the polygon's bounding radius around `center`
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Counter-clockwise vertices; edge i runs from vertex i to i+1, with outward unit normal and length.
  Vector2 vi[kInlineVertices];
  Vector2 ni[kInlineVertices];
  float li[kInlineVertices];
  std::vector<Vector2> vx, nx;  // used past kInlineVertices
  std::vector<float> lx;

  const Vector2* V() const { return count <= kInlineVertices ? vi : vx.data(); }
  const Vector2* N() const { return count <= kInlineVertices ? ni : nx.data(); }
  const float* L() const { return count <= kInlineVertices ? li : lx.data(); }

  void SetCircle(Vector2 c, float r) {
    kind = Circle;
    count = 0;
    center = c;
    radius = r;
    minX = c.x - r;
    minY = c.y - r;
    maxX = c.x + r;
    maxY = c.y + r;
  }

  // `hull` must be convex and counter-clockwise with at least three vertices.
  void SetPolygon(const std::vector<Vector2>& hull) {
    kind = Polygon;
    count = static_cast<int>(hull.size());
    Vector2* v = vi;
    Vector2* n = ni;
    float* l = li;
    if (count > kInlineVertices) {
      vx.resize(hull.size());
      nx.resize(hull.size());
      lx.resize(hull.size());
      v = vx.data();
      n = nx.data();
      l = lx.data();
    }
    Vector2 sum{};
    minX = maxX = hull[0].x;
    minY = maxY = hull[0].y;
    for (int i = 0; i < count; ++i) {
      v[i] = hull[i];
      sum += hull[i];
      minX = std::min(minX, hull[i].x);
      maxX = std::max(maxX, hull[i].x);
      minY = std::min(minY, hull[i].y);
      maxY = std::max(maxY, hull[i].y);
    }
    center = sum / static_cast<float>(count);
    radius = 0;
    for (int i = 0; i < count; ++i) {
      const Vector2 e = v[(i + 1) % count] - v[i];
      const float len = e.Magnitude();
      l[i] = len;
      n[i] = Vector2{e.y, -e.x} / len;
      radius = std::max(radius, (v[i] - center).Magnitude());
    }
  }
};

// Andrew's monotone chain: counter-clockwise, without duplicates or collinear points, whatever the
// winding (a mirrored transform flips it) or order of the input. Fewer than 3 points out: no area.
void ConvexHull(std::vector<Vector2>& pts, std::vector<Vector2>& hull) {
  hull.clear();
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return;
  hull.resize(2 * pts.size());
  size_t k = 0;
  auto turn = [](Vector2 o, Vector2 a, Vector2 b) { return Vector2::Cross(a - o, b - o); };
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k - 1);  // the last point repeats the first
  if (hull.size() < 3) {
    hull.clear();
    return;
  }
  // Reject slivers: an area tiny against the extent has normals made of rounding noise.
  float area = 0, ext = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    area += Vector2::Cross(hull[i], hull[(i + 1) % hull.size()]);
    ext = std::max(ext, (hull[i] - hull[0]).SqrMagnitude());
  }
  if (!(area * 0.5f > ext * 1e-9f)) hull.clear();
}

// `local` is what collider.GetLocalShape() says (only the world may ask).
template <class LocalShape>
void BuildShape(const Collider2D& collider, const LocalShape& local, Shape& shape, std::vector<Vector2>& scratch,
                std::vector<Vector2>& hull) {
  shape.kind = Shape::None;
  const Transform& t = collider.gameObject->transform;
  const Vector2 o = t.TransformPoint({0, 0, 0}).XY();
  const Vector2 ex = t.TransformPoint({1, 0, 0}).XY() - o;
  const Vector2 ey = t.TransformPoint({0, 1, 0}).XY() - o;
  const Vector2 off = collider.Offset();
  auto map = [&](Vector2 p) { return o + ex * p.x + ey * p.y; };
  if (local.circle) {
    const float r = local.radius * std::max(ex.Magnitude(), ey.Magnitude());
    const Vector2 c = map(off);
    if (r > 0 && std::isfinite(r) && IsFinite(c)) shape.SetCircle(c, r);
    return;
  }
  scratch.clear();
  for (int i = 0; i < local.count; ++i) {
    const Vector2 w = map(local.points[i] + off);
    if (!IsFinite(w)) return;
    scratch.push_back(w);
  }
  ConvexHull(scratch, hull);
  if (hull.size() >= 3) shape.SetPolygon(hull);
}

// ======================================================================== [CASTS]

struct CastHit {
  float t = 0;
  Vector2 point, normal;
};

// Squared distance from p to a convex polygon p lies outside of, and the nearest boundary point.
// The nearest point lies on an edge that faces p, so edges with sep[i] <= 0 are skipped
// (`sep` holds n[i] . (p - v[i]) per edge).
float DistanceSqOutside(const Shape& s, Vector2 p, const float* sep, Vector2& closest) {
  const Vector2* v = s.V();
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < s.count; ++i) {
    if (sep[i] <= 0) continue;
    const Vector2 a = v[i];
    const Vector2 e = v[(i + 1) % s.count] - a;
    const float u = std::clamp(Vector2::Dot(p - a, e) / Vector2::Dot(e, e), 0.f, 1.f);
    const Vector2 q = a + e * u;
    const float d2 = (p - q).SqrMagnitude();
    if (d2 < best) {
      best = d2;
      closest = q;
    }
  }
  return best;
}

// The nearest boundary point of a convex polygon to a point inside it, on the edge of largest
// (least negative) separation.
Vector2 NearestEdgePoint(const Shape& s, Vector2 p, int edge) {
  const Vector2 a = s.V()[edge];
  const Vector2 n = s.N()[edge];
  const Vector2 tangent{-n.y, n.x};
  return a + tangent * std::clamp(Vector2::Dot(p - a, tangent), 0.f, s.L()[edge]);
}


// A circle of radius r moving from o along the unit d (zero: it stays) over [0, maxT], against a
// circle shape: a ray against the circle grown by r.
bool CastCircle(const Shape& s, Vector2 o, Vector2 d, float maxT, float r, CastHit& hit) {
  const Vector2 m = o - s.center;
  const float grown = s.radius + r;
  const float c = m.SqrMagnitude() - grown * grown;
  const bool moving = d.x != 0 || d.y != 0;
  if (c < 0) {  // the start circle overlaps
    const float len = m.Magnitude();
    const Vector2 out = len > 0 ? m / len : (moving ? -d : Vector2{0, 1});
    hit.t = 0;
    hit.point = s.center + out * s.radius;
    hit.normal = moving ? -d : out;
    return true;
  }
  const float b = Vector2::Dot(m, d);
  if (b >= 0) return false;  // moving away, along, or not at all
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float t = std::max(0.f, -b - std::sqrt(disc));
  if (t > maxT) return false;
  const Vector2 n = (o + d * t - s.center).Normalized();
  hit.t = t;
  hit.normal = n;
  hit.point = s.center + n * s.radius;
  return true;
}

// The same against a convex polygon, whose Minkowski sum with the disc is the polygon with its edges
// pushed out by r and its corners rounded. Clipping the ray against the pushed-out edge lines (a
// superset of the rounded shape) gives the entry line; the entry point is the hit if it lies along
// its edge, and otherwise the path meets a rounded corner first (the entry into the rounded shape
// through edge j's strip would make j the last line crossed), so the corner circles decide.
bool CastPolygon(const Shape& s, Vector2 o, Vector2 d, float maxT, float r, CastHit& hit) {
  const Vector2* v = s.V();
  const Vector2* n = s.N();
  const float* len = s.L();
  const int count = s.count;
  float sepInline[kInlineVertices];
  thread_local std::vector<float> sepMore;
  float* seps = sepInline;
  if (count > kInlineVertices) {
    sepMore.resize(static_cast<size_t>(count));
    seps = sepMore.data();
  }
  float maxSep = -std::numeric_limits<float>::infinity();
  int sepEdge = 0;
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterEdge = -1;
  bool blocked = false;
  for (int i = 0; i < count; ++i) {
    const float sep = Vector2::Dot(n[i], o - v[i]);
    seps[i] = sep;
    if (sep > maxSep) {
      maxSep = sep;
      sepEdge = i;
    }
    const float dn = Vector2::Dot(n[i], d);
    const float gap = sep - r;
    if (dn < 0) {
      const float t = gap / -dn;
      if (t > tEnter) {
        tEnter = t;
        enterEdge = i;
      }
    } else if (dn > 0) {
      tExit = std::min(tExit, -gap / dn);
    } else if (gap > 0) {
      blocked = true;  // parallel to this line and outside it
    }
  }
  const bool moving = d.x != 0 || d.y != 0;
  if (maxSep < r) {  // within r of every edge line: the start may overlap
    if (maxSep <= 0) {
      hit.t = 0;
      hit.point = NearestEdgePoint(s, o, sepEdge);
      hit.normal = moving ? -d : n[sepEdge];
      return true;
    }
    Vector2 closest;
    if (DistanceSqOutside(s, o, seps, closest) < r * r) {
      hit.t = 0;
      hit.point = closest;
      hit.normal = moving ? -d : (o - closest).Normalized();
      return true;
    }
  }
  if (blocked || enterEdge < 0 || tEnter > tExit || tEnter > maxT) return false;
  if (tEnter >= 0) {
    const Vector2 at = o + d * tEnter;
    const Vector2 tangent{-n[enterEdge].y, n[enterEdge].x};
    const float u = Vector2::Dot(at - v[enterEdge], tangent);
    const float slack = 1e-6f * (len[enterEdge] + r);
    if (r <= 0 || (u >= -slack && u <= len[enterEdge] + slack)) {
      hit.t = tEnter;
      hit.normal = n[enterEdge];
      hit.point = v[enterEdge] + tangent * std::clamp(u, 0.f, len[enterEdge]);
      return true;
    }
  }
  if (r <= 0) return false;
  // Corner circles. With very short edges the corner met first need not be one of the entry
  // edge's ends, so all of them are tried (this only runs near corners).
  float best = std::numeric_limits<float>::infinity();
  int corner = -1;
  for (int i = 0; i < count; ++i) {
    const Vector2 m = o - v[i];
    const float b = Vector2::Dot(m, d);
    if (b >= 0) continue;
    const float disc = b * b - (m.SqrMagnitude() - r * r);
    if (disc < 0) continue;
    const float t = std::max(0.f, -b - std::sqrt(disc));
    if (t < best) {
      best = t;
      corner = i;
    }
  }
  if (corner < 0 || best > maxT) return false;
  hit.t = best;
  hit.point = v[corner];
  hit.normal = (o + d * best - v[corner]).Normalized();
  return true;
}

// Most candidates of the grid miss a polygon; its bounding circle (`center`, `radius`) turns most
// of them away cheaply. False when the path surely misses.
bool MayReach(Vector2 center, float radius, Vector2 o, Vector2 d, float maxT, float r) {
  const Vector2 m = center - o;
  const float along = std::clamp(Vector2::Dot(m, d), 0.f, maxT);
  const float reach = radius + r;
  return !((m - d * along).SqrMagnitude() > reach * reach * 1.0001f + 1e-12f);
}

// ======================================================================== [OVERLAPS]

bool PolygonTouchesDisc(const Shape& s, Vector2 c, float radius) {
  const Vector2* v = s.V();
  const Vector2* n = s.N();
  std::vector<float> sepMore;
  float sepInline[kInlineVertices];
  float* seps = sepInline;
  if (s.count > kInlineVertices) {
    sepMore.resize(static_cast<size_t>(s.count));
    seps = sepMore.data();
  }
  float maxSep = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < s.count; ++i) {
    seps[i] = Vector2::Dot(n[i], c - v[i]);
    maxSep = std::max(maxSep, seps[i]);
  }
  const float reach = radius + kTouchSlop;
  if (maxSep > reach) return false;
  if (maxSep <= 0) return true;
  Vector2 closest;
  return DistanceSqOutside(s, c, seps, closest) <= reach * reach;
}

// Separating axis test over the edge normals of `a` (call both ways).
bool SeparatedByEdgesOf(const Shape& a, const Shape& b) {
  const Vector2* va = a.V();
  const Vector2* na = a.N();
  const Vector2* vb = b.V();
  for (int i = 0; i < a.count; ++i) {
    float nearest = std::numeric_limits<float>::infinity();
    for (int j = 0; j < b.count; ++j) nearest = std::min(nearest, Vector2::Dot(na[i], vb[j] - va[i]));
    if (nearest > kTouchSlop) return true;
  }
  return false;
}

bool ShapesTouch(const Shape& a, const Shape& b) {
  if (a.kind == Shape::Circle && b.kind == Shape::Circle) {
    const float reach = a.radius + b.radius + kTouchSlop;
    return (a.center - b.center).SqrMagnitude() <= reach * reach;
  }
  if (a.kind == Shape::Circle) return PolygonTouchesDisc(b, a.center, a.radius);
  if (b.kind == Shape::Circle) return PolygonTouchesDisc(a, b.center, b.radius);
  return !SeparatedByEdgesOf(a, b) && !SeparatedByEdgesOf(b, a);
}

bool BoundsTouch(const Shape& a, float minX, float minY, float maxX, float maxY) {
  return a.minX <= maxX + kTouchSlop && a.maxX >= minX - kTouchSlop && a.minY <= maxY + kTouchSlop &&
         a.maxY >= minY - kTouchSlop;
}

// ======================================================================== [GRID]

// One collider in one cell. Its bounds and bounding circle are copied here so that a cast rejects
// the candidates it misses without touching their records.
struct Entry {
  float minX, minY, maxX, maxY;
  float cx, cy, radius;  // the shape's `center` and `radius`
  int record;
  bool circle;
};

Entry EntryOf(const Shape& s, int record) {
  return {s.minX, s.minY, s.maxX, s.maxY, s.center.x, s.center.y, s.radius, record, s.kind == Shape::Circle};
}

struct Record {
  Collider2D* collider = nullptr;
  std::uint64_t seq = 0;    // join order: ties and overlap results follow it
  bool live = false;
  bool dirty = false;       // in World::dirty, shape to rebuild
  bool placed = false;      // in the cells or in the large list
  bool large = false;
  bool outside = false;     // bounds reach beyond the grid (clamped into its border cells)
  int ix0 = 0, iy0 = 0, ix1 = -1, iy1 = -1;
  Shape shape;
};

struct Found {
  float t;
  std::uint64_t seq;
  int record;
  Vector2 point, normal;
};

struct PairKey {
  std::uint64_t seqA, seqB;
  int recA, recB;
  bool operator<(const PairKey& o) const { return seqA < o.seqA || (seqA == o.seqA && seqB < o.seqB); }
  bool operator==(const PairKey& o) const { return seqA == o.seqA && seqB == o.seqB; }
};

struct Pair {
  std::uint64_t seqA, seqB;
  Ref<Collider2D> a, b;  // a joined first
  bool trigger;
};

int CellIndex(float coord, float origin, float inv, int cells) {
  const float f = (coord - origin) * inv;
  if (!(f >= 0)) return 0;  // NaN lands here too
  if (f >= static_cast<float>(cells)) return cells - 1;
  return static_cast<int>(f);
}

}  // namespace

struct detail::Physics2DWorld {
  std::vector<Record> records;
  // Per record, the last query that looked at it (dedupes multi-cell entries). Apart from the
  // records so that the check stays in a few cache lines.
  std::vector<std::uint32_t> stamps;
  std::vector<int> freeRecords;
  std::vector<int> dirty;
  int liveCount = 0;
  std::uint64_t nextSeq = 1;
  std::uint32_t stamp = 0;
  std::uint64_t refreshes = 0;
  int inQuery = 0;

  // Grid: gw x gh square cells of side `cell` from (gx, gy). Coordinates beyond it clamp to the
  // border cells, so nothing is ever lost, only slower to find.
  bool built = false;
  bool rebuild = false;
  float gx = 0, gy = 0, cell = 1, inv = 1;
  int gw = 0, gh = 0;
  std::vector<std::vector<Entry>> cells;
  std::vector<int> large;
  int outsideCount = 0;
  int outsideAtBuild = 0;
  int liveAtBuild = 0;
  size_t largeAtBuild = 0;
  // Bounds of every shape placed since the last build (never shrinks until then): a cast is clipped
  // to it, which keeps infinite rays finite.
  bool boundsEmpty = true;
  float bMinX = 0, bMinY = 0, bMaxX = 0, bMaxY = 0;

  // Scratch, kept between queries so a query does not allocate.
  std::vector<Vector2> points, hull;
  std::vector<Found> found;
  std::vector<PairKey> keys;
  std::vector<Pair> pairs, previous;
  Shape query;

  std::uint32_t NextStamp() {
    if (++stamp == 0) {  // wrapped: old stamps could match again
      std::fill(stamps.begin(), stamps.end(), 0u);
      stamp = 1;
    }
    return stamp;
  }

  void Remove(int idx) {
    Record& rec = records[idx];
    if (!rec.placed) return;
    rec.placed = false;
    if (rec.outside) --outsideCount;
    rec.outside = false;
    if (rec.large) {
      large.erase(std::find(large.begin(), large.end(), idx));
      rec.large = false;
      return;
    }
    for (int iy = rec.iy0; iy <= rec.iy1; ++iy) {
      for (int ix = rec.ix0; ix <= rec.ix1; ++ix) {
        auto& list = cells[static_cast<size_t>(iy * gw + ix)];
        for (size_t k = 0; k < list.size(); ++k) {
          if (list[k].record == idx) {
            list[k] = list.back();
            list.pop_back();
            break;
          }
        }
      }
    }
  }

  void Place(int idx) {
    Record& rec = records[idx];
    const Shape& s = rec.shape;
    if (s.kind == Shape::None) return;
    if (!built) {
      rebuild = true;  // the first shape (or the first after all went) builds the grid
      return;
    }
    rec.placed = true;
    if (boundsEmpty) {
      bMinX = s.minX, bMinY = s.minY, bMaxX = s.maxX, bMaxY = s.maxY;
      boundsEmpty = false;
    } else {
      bMinX = std::min(bMinX, s.minX);
      bMinY = std::min(bMinY, s.minY);
      bMaxX = std::max(bMaxX, s.maxX);
      bMaxY = std::max(bMaxY, s.maxY);
    }
    if (std::max(s.maxX - s.minX, s.maxY - s.minY) > kLargeShapeCells * cell) {
      rec.large = true;
      large.push_back(idx);
      if (large.size() > largeAtBuild + std::max<size_t>(8, static_cast<size_t>(liveCount / 4))) rebuild = true;
      return;
    }
    rec.ix0 = CellIndex(s.minX, gx, inv, gw);
    rec.ix1 = CellIndex(s.maxX, gx, inv, gw);
    rec.iy0 = CellIndex(s.minY, gy, inv, gh);
    rec.iy1 = CellIndex(s.maxY, gy, inv, gh);
    rec.outside = s.minX < gx || s.minY < gy || s.maxX > gx + cell * gw || s.maxY > gy + cell * gh;
    if (rec.outside && ++outsideCount > outsideAtBuild + std::max(8, liveCount / 8)) rebuild = true;
    const Entry e = EntryOf(s, idx);
    for (int iy = rec.iy0; iy <= rec.iy1; ++iy) {
      for (int ix = rec.ix0; ix <= rec.ix1; ++ix) cells[static_cast<size_t>(iy * gw + ix)].push_back(e);
    }
  }

  void Refresh(int idx) {
    Record& rec = records[idx];
    BuildShape(*rec.collider, rec.collider->GetLocalShape(), rec.shape, points, hull);
    ++refreshes;
  }

  // Lays the grid out afresh around the shapes there are: cell side from the median shape extent,
  // bounds from every shape that is not large. Runs at the first query and again when the set has
  // outgrown the layout (doubled in number, or many shapes beyond the bounds or too large).
  void Rebuild() {
    rebuild = false;
    for (auto& list : cells) list.clear();
    large.clear();
    outsideCount = 0;
    boundsEmpty = true;
    std::vector<float> extents;
    for (Record& r : records) {
      r.placed = r.large = r.outside = false;
      if (r.live && r.shape.kind != Shape::None) {
        extents.push_back(std::max(r.shape.maxX - r.shape.minX, r.shape.maxY - r.shape.minY));
      }
    }
    liveAtBuild = liveCount;
    if (extents.empty()) {
      built = false;
      gw = gh = 0;
      cells.clear();
      largeAtBuild = 0;
      return;
    }
    auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), mid, extents.end());
    cell = std::max(*mid * kCellPerShape, 1e-4f);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const Record& r : records) {
      if (!r.live || r.shape.kind == Shape::None) continue;
      const Shape& s = r.shape;
      if (std::max(s.maxX - s.minX, s.maxY - s.minY) > kLargeShapeCells * cell) continue;
      if (!any) {
        minX = s.minX, minY = s.minY, maxX = s.maxX, maxY = s.maxY;
        any = true;
      } else {
        minX = std::min(minX, s.minX);
        minY = std::min(minY, s.minY);
        maxX = std::max(maxX, s.maxX);
        maxY = std::max(maxY, s.maxY);
      }
    }
    if (!any) minX = minY = maxX = maxY = 0;
    if ((maxX - minX) * (maxY - minY) > kMaxGridCells * cell * cell) {
      // A few far-off shapes would make every cell coarse: lay the grid over the middle 96% of the
      // shapes instead and let the outliers sit in the border cells.
      std::vector<float> xs, ys;
      for (const Record& r : records) {
        if (!r.live || r.shape.kind == Shape::None) continue;
        const Shape& s = r.shape;
        if (std::max(s.maxX - s.minX, s.maxY - s.minY) > kLargeShapeCells * cell) continue;
        xs.push_back(0.5f * (s.minX + s.maxX));
        ys.push_back(0.5f * (s.minY + s.maxY));
      }
      std::sort(xs.begin(), xs.end());
      std::sort(ys.begin(), ys.end());
      const size_t trim = xs.size() >= 20 ? std::max<size_t>(1, xs.size() / 50) : 0;
      const size_t lo = trim, hi = xs.size() - 1 - trim;
      const float margin = *mid;
      minX = std::max(minX, xs[lo] - margin);
      maxX = std::min(maxX, xs[hi] + margin);
      minY = std::max(minY, ys[lo] - margin);
      maxY = std::min(maxY, ys[hi] + margin);
    }
    for (;;) {
      const double w = std::floor((maxX - minX) / cell) + 1, h = std::floor((maxY - minY) / cell) + 1;
      if (w * h <= kMaxGridCells) {
        gw = static_cast<int>(w);
        gh = static_cast<int>(h);
        break;
      }
      cell *= 1.5f;
    }
    gx = minX;
    gy = minY;
    inv = 1.f / cell;
    cells.resize(static_cast<size_t>(gw * gh));
    built = true;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].live) Place(static_cast<int>(i));
    }
    largeAtBuild = large.size();
    outsideAtBuild = outsideCount;
    rebuild = false;
  }

  // Brings every changed collider up to date; the untouched ones cost nothing.
  void Sync() {
    if (dirty.empty() && !rebuild) return;
    if (liveCount > 2 * liveAtBuild + 8) rebuild = true;
    for (int idx : dirty) {
      Record& rec = records[idx];
      rec.dirty = false;
      if (!rec.live) continue;
      if (!rebuild) Remove(idx);
      Refresh(idx);
      if (!rebuild) Place(idx);
    }
    dirty.clear();
    if (rebuild) Rebuild();
  }

  // Calls fn(recordIndex) once for every collider whose bounds touch the box.
  template <class Fn>
  void ForEachInBox(float minX, float minY, float maxX, float maxY, Fn&& fn) {
    const std::uint32_t s = NextStamp();
    if (built) {
      const int ix0 = CellIndex(minX - kTouchSlop, gx, inv, gw), ix1 = CellIndex(maxX + kTouchSlop, gx, inv, gw);
      const int iy0 = CellIndex(minY - kTouchSlop, gy, inv, gh), iy1 = CellIndex(maxY + kTouchSlop, gy, inv, gh);
      for (int iy = iy0; iy <= iy1; ++iy) {
        for (int ix = ix0; ix <= ix1; ++ix) {
          for (const Entry& e : cells[static_cast<size_t>(iy * gw + ix)]) {
            if (e.minX > maxX + kTouchSlop || e.maxX < minX - kTouchSlop || e.minY > maxY + kTouchSlop ||
                e.maxY < minY - kTouchSlop) {
              continue;
            }
            if (stamps[e.record] == s) continue;
            stamps[e.record] = s;
            fn(e.record);
          }
        }
      }
    }
    for (int idx : large) {
      if (!BoundsTouch(records[idx].shape, minX, minY, maxX, maxY) || stamps[idx] == s) continue;
      stamps[idx] = s;
      fn(idx);
    }
  }

  // Calls fn(entry) once for every collider whose bounds touch the capsule swept by a circle
  // of radius r from a to b. Row by row, only the cells the capsule crosses: a long diagonal ray
  // visits a band of cells, not its whole bounding box.
  template <class Fn>
  void ForEachAlongPath(Vector2 a, Vector2 b, float r, Fn&& fn) {
    const std::uint32_t s = NextStamp();
    const float pad = r + kTouchSlop;
    const float qMinX = std::min(a.x, b.x) - pad, qMaxX = std::max(a.x, b.x) + pad;
    const float qMinY = std::min(a.y, b.y) - pad, qMaxY = std::max(a.y, b.y) + pad;
    auto visit = [&](const Entry& e) {
      if (e.minX > qMaxX || e.maxX < qMinX || e.minY > qMaxY || e.maxY < qMinY) return;
      if (stamps[e.record] == s) return;
      stamps[e.record] = s;
      fn(e);
    };
    if (built) {
      const int iy0 = CellIndex(qMinY, gy, inv, gh), iy1 = CellIndex(qMaxY, gy, inv, gh);
      const float dy = b.y - a.y;
      for (int iy = iy0; iy <= iy1; ++iy) {
        int ix0, ix1;
        if (iy0 == iy1) {
          ix0 = CellIndex(qMinX, gx, inv, gw);
          ix1 = CellIndex(qMaxX, gx, inv, gw);
        } else {
          // The row's band, open-ended at the grid's border rows (they hold what lies beyond).
          const float lo = iy == 0 ? -std::numeric_limits<float>::infinity() : gy + static_cast<float>(iy) * cell - pad;
          const float hi =
              iy == gh - 1 ? std::numeric_limits<float>::infinity() : gy + static_cast<float>(iy + 1) * cell + pad;
          float xa = a.x, xb = b.x;
          if (std::fabs(dy) > 1e-12f) {
            float t0 = (lo - a.y) / dy, t1 = (hi - a.y) / dy;
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.f);
            t1 = std::min(t1, 1.f);
            if (t0 > t1) continue;
            xa = a.x + (b.x - a.x) * t0;
            xb = a.x + (b.x - a.x) * t1;
          }
          if (xa > xb) std::swap(xa, xb);
          ix0 = CellIndex(xa - pad, gx, inv, gw);
          ix1 = CellIndex(xb + pad, gx, inv, gw);
        }
        const std::vector<Entry>* row = &cells[static_cast<size_t>(iy * gw)];
        for (int ix = ix0; ix <= ix1; ++ix) {
          for (const Entry& e : row[ix]) visit(e);
        }
      }
    }
    for (int idx : large) {
      visit(EntryOf(records[idx].shape, idx));
    }
  }
};


using World = detail::Physics2DWorld;

namespace {

struct QueryGuard {  // a query reads the collider set; nothing may join or leave meanwhile
  explicit QueryGuard(int& d) : depth(d) { ++depth; }
  ~QueryGuard() { --depth; }
  QueryGuard(const QueryGuard&) = delete;
  QueryGuard& operator=(const QueryGuard&) = delete;
  int& depth;
};

bool LayerSelected(const Collider2D& c, int layerMask) {
  const int layer = c.gameObject->layer;
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// ======================================================================== [QUERIES]

void Cast(World& w, Vector2 origin, float radius, Vector2 direction, float distance, int layerMask,
          bool triggers, bool nearestOnly, std::vector<RaycastHit2D>& out) {
  out.clear();
  w.Sync();
  if (w.boundsEmpty || !IsFinite(origin)) return;
  const float r = radius > 0 && std::isfinite(radius) ? radius : 0.f;
  const float dirLen = direction.Magnitude();
  const Vector2 d = dirLen > 1e-12f && std::isfinite(dirLen) ? direction / dirLen : Vector2{};
  const float maxT = (d.x != 0 || d.y != 0) && distance > 0 ? distance : 0.f;  // NaN and negatives: 0
  const float fractionOf = std::isfinite(maxT) ? maxT : 0.f;

  // Clip the path to the known bounds grown by r: nothing lies beyond, and an infinite ray becomes
  // a finite one. The narrow phase still measures from the true origin.
  float t0 = 0, t1 = maxT;
  const float lo[2] = {w.bMinX - r - 1, w.bMinY - r - 1}, hi[2] = {w.bMaxX + r + 1, w.bMaxY + r + 1};
  const float p[2] = {origin.x, origin.y}, v[2] = {d.x, d.y};
  for (int k = 0; k < 2; ++k) {
    if (v[k] == 0) {
      if (p[k] < lo[k] || p[k] > hi[k]) return;
      continue;
    }
    float ta = (lo[k] - p[k]) / v[k], tb = (hi[k] - p[k]) / v[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return;

  QueryGuard guard(w.inQuery);
  w.found.clear();
  float limit = t1;
  w.ForEachAlongPath(origin + d * t0, origin + d * t1, r, [&](const Entry& e) {
    if (!e.circle && !MayReach({e.cx, e.cy}, e.radius, origin, d, limit, r)) return;
    const int idx = e.record;
    const Record& rec = w.records[idx];
    CastHit h;
    const bool met = rec.shape.kind == Shape::Circle ? CastCircle(rec.shape, origin, d, limit, r, h)
                                                      : CastPolygon(rec.shape, origin, d, limit, r, h);
    if (!met) return;
    // Layer and trigger flag live on the objects; reading them only for hits keeps misses in the grid.
    const Collider2D& c = *rec.collider;
    if (!LayerSelected(c, layerMask) || (!triggers && c.isTrigger)) return;
    w.found.push_back({h.t, rec.seq, idx, h.point, h.normal});
    if (nearestOnly) limit = h.t;  // only ties or nearer ones can still matter
  });
  std::sort(w.found.begin(), w.found.end(),
            [](const Found& x, const Found& y) { return x.t < y.t || (x.t == y.t && x.seq < y.seq); });
  const size_t n = nearestOnly ? std::min<size_t>(1, w.found.size()) : w.found.size();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Found& f = w.found[i];
    RaycastHit2D hit;
    hit.collider = w.records[f.record].collider;
    hit.point = f.point;
    hit.normal = f.normal;
    hit.centroid = origin + d * f.t;
    hit.distance = f.t;
    hit.fraction = fractionOf > 0 ? f.t / fractionOf : 0.f;
    out.push_back(hit);
  }
}

struct OverlapFilter {
  int layerMask = Layers::AllMask;
  bool triggers = true;
  const Collider2D* exclude = nullptr;
  bool excludeSameObject = false;
  bool firstOnly = false;
};

// `q` may be a record's own shape: nothing below writes shapes.
void Overlap(World& w, const Shape& q, const OverlapFilter& f, std::vector<Collider2D*>& out) {
  out.clear();
  QueryGuard guard(w.inQuery);
  w.found.clear();
  w.ForEachInBox(q.minX, q.minY, q.maxX, q.maxY, [&](int idx) {
    const Record& rec = w.records[idx];
    const Collider2D& c = *rec.collider;
    if (&c == f.exclude || (f.excludeSameObject && c.gameObject == f.exclude->gameObject)) return;
    if (!LayerSelected(c, f.layerMask) || (!f.triggers && c.isTrigger)) return;
    if (!ShapesTouch(q, rec.shape)) return;
    w.found.push_back({0, rec.seq, idx, {}, {}});
  });
  std::sort(w.found.begin(), w.found.end(), [](const Found& x, const Found& y) { return x.seq < y.seq; });
  const size_t n = f.firstOnly ? std::min<size_t>(1, w.found.size()) : w.found.size();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(w.records[w.found[i].record].collider);
}

void SetBox(Shape& q, Vector2 center, Vector2 size, float angleDegrees, std::vector<Vector2>& pts,
            std::vector<Vector2>& hull) {
  Vector2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  if (!(half.x > 0 || half.y > 0) || !std::isfinite(half.x + half.y + angleDegrees)) {
    q.SetCircle(center, 0);  // no size (or no sense): the point at the centre
    return;
  }
  // A zero side makes a segment; a box a hair thick stands in for it.
  half.x = std::max(half.x, half.y * 1e-4f);
  half.y = std::max(half.y, half.x * 1e-4f);
  const float rad = angleDegrees * Mathf::Deg2Rad;
  const Vector2 ax{std::cos(rad), std::sin(rad)}, ay{-ax.y, ax.x};
  pts.clear();
  pts.push_back(center - ax * half.x - ay * half.y);
  pts.push_back(center + ax * half.x - ay * half.y);
  pts.push_back(center + ax * half.x + ay * half.y);
  pts.push_back(center - ax * half.x + ay * half.y);
  ConvexHull(pts, hull);
  if (hull.size() >= 3) {
    q.SetPolygon(hull);
  } else {
    q.SetCircle(center, 0);
  }
}

// ======================================================================== [CONTACTS]

enum class Phase { Enter, Stay, Exit };

bool TakingPart(const Collider2D* c) { return c && c->IsInPhysics() && !c->IsDestroyed(); }

void Call(Component& c, Collider2D& other, Phase phase, bool trigger) {
  if (trigger) {
    if (phase == Phase::Enter) c.OnTriggerEnter2D(other);
    else if (phase == Phase::Stay) c.OnTriggerStay2D(other);
    else c.OnTriggerExit2D(other);
  } else {
    if (phase == Phase::Enter) c.OnCollisionEnter2D(other);
    else if (phase == Phase::Stay) c.OnCollisionStay2D(other);
    else c.OnCollisionExit2D(other);
  }
}

// Every component of `me`'s object hears about `other`. All handles are checked before each call,
// since any call may destroy, deactivate or add things; the component list is walked by index
// because a call may add components.
void SendTo(const Ref<Collider2D>& me, const Ref<Collider2D>& other, Phase phase, bool trigger) {
  Collider2D* self = me.Get();
  if (!self) return;
  Ref<GameObject> object(self->gameObject);
  for (size_t i = 0;; ++i) {
    GameObject* o = object.Get();
    Collider2D* a = me.Get();
    Collider2D* b = other.Get();
    if (!o || !a || !b) return;
    if (phase != Phase::Exit && !(TakingPart(a) && TakingPart(b))) return;
    const auto& components = o->Components();
    if (i >= components.size()) return;
    Component* c = components[i].get();
    if (c->IsDestroyed()) continue;
    Call(*c, *b, phase, trigger);
  }
}

bool KeyLess(const Pair& p, const Pair& q) { return p.seqA < q.seqA || (p.seqA == q.seqA && p.seqB < q.seqB); }

}  // namespace

void Physics2D::OnFixedStep() {
  World& w = *world;
  w.Sync();
  w.keys.clear();
  {
    QueryGuard guard(w.inQuery);
    for (size_t i = 0; i < w.records.size(); ++i) {
      const Record& rec = w.records[i];
      if (!rec.live || rec.shape.kind == Shape::None) continue;
      const Collider2D& c = *rec.collider;
      if (!c.isTrigger && !c.reportContacts) continue;
      const Shape& s = rec.shape;
      w.ForEachInBox(s.minX, s.minY, s.maxX, s.maxY, [&](int j) {
        if (static_cast<size_t>(j) == i) return;
        const Record& other = w.records[j];
        if (other.collider->gameObject == c.gameObject || !ShapesTouch(s, other.shape)) return;
        const int self = static_cast<int>(i);
        w.keys.push_back(rec.seq < other.seq ? PairKey{rec.seq, other.seq, self, j} : PairKey{other.seq, rec.seq, j, self});
      });
    }
  }
  std::sort(w.keys.begin(), w.keys.end());
  w.keys.erase(std::unique(w.keys.begin(), w.keys.end()), w.keys.end());

  // Snapshot with handles: from here on game code runs and may change anything (and may run
  // queries, which share the scratch), so the pair lists are moved out of the world meanwhile.
  std::vector<Pair> current = std::move(w.pairs);
  std::vector<Pair> previous = std::move(w.previous);
  current.clear();
  for (const PairKey& k : w.keys) {
    Collider2D* a = w.records[k.recA].collider;
    Collider2D* b = w.records[k.recB].collider;
    current.push_back({k.seqA, k.seqB, Ref<Collider2D>(a), Ref<Collider2D>(b), a->isTrigger || b->isTrigger});
  }
  for (const Pair& p : previous) {
    if (std::binary_search(current.begin(), current.end(), p, KeyLess)) continue;
    SendTo(p.a, p.b, Phase::Exit, p.trigger);
    SendTo(p.b, p.a, Phase::Exit, p.trigger);
  }
  for (const Pair& p : current) {
    const Phase phase = std::binary_search(previous.begin(), previous.end(), p, KeyLess) ? Phase::Stay : Phase::Enter;
    SendTo(p.a, p.b, phase, p.trigger);
    SendTo(p.b, p.a, phase, p.trigger);
  }
  previous.clear();
  w.previous = std::move(current);
  w.pairs = std::move(previous);  // its capacity serves the next step
}

// ======================================================================== [FACADE]

namespace {
// The last engine asked and its service: the static queries skip the service lookup when the engine
// has not changed. The service clears it when it goes, so a new engine at the same address is safe.
Engine* cachedEngine = nullptr;
Physics2D* cachedPhysics = nullptr;
}  // namespace

Physics2D::Physics2D(Engine&) : world(std::make_unique<World>()) {}

Physics2D::~Physics2D() {
  for (Record& rec : world->records) {
    if (rec.live && rec.collider) {
      rec.collider->physics = nullptr;
      rec.collider->record = -1;
    }
  }
  if (cachedPhysics == this) {
    cachedPhysics = nullptr;
    cachedEngine = nullptr;
  }
}

Physics2D& Physics2D::Current() {
  Engine& e = Engine::Current();
  if (&e == cachedEngine) return *cachedPhysics;
  Physics2D& p = e.Service<Physics2D>();
  cachedEngine = &e;
  cachedPhysics = &p;
  return p;
}

void Physics2D::Register(Collider2D& collider) {
  World& w = *world;
  assert(w.inQuery == 0 && "a collider joined during a query");
  if (collider.physics) return;
  int idx;
  if (!w.freeRecords.empty()) {
    idx = w.freeRecords.back();
    w.freeRecords.pop_back();
  } else {
    idx = static_cast<int>(w.records.size());
    w.records.emplace_back();
    w.stamps.push_back(0);
  }
  Record& rec = w.records[idx];
  rec.collider = &collider;
  rec.seq = w.nextSeq++;
  rec.live = true;
  rec.placed = rec.large = rec.outside = false;
  rec.shape.kind = Shape::None;
  if (!rec.dirty) {
    rec.dirty = true;
    w.dirty.push_back(idx);
  }
  ++w.liveCount;
  collider.physics = this;
  collider.record = idx;
}

void Physics2D::Unregister(Collider2D& collider) {
  World& w = *world;
  assert(w.inQuery == 0 && "a collider left during a query");
  if (collider.physics != this || collider.record < 0) return;
  const int idx = collider.record;
  w.Remove(idx);
  Record& rec = w.records[idx];
  rec.live = false;
  rec.collider = nullptr;
  rec.shape.kind = Shape::None;
  w.freeRecords.push_back(idx);  // a pending dirty entry stays; Sync skips records that are not live
  --w.liveCount;
  collider.physics = nullptr;
  collider.record = -1;
}

void Physics2D::MarkDirty(Collider2D& collider) {
  World& w = *world;
  if (collider.physics != this || collider.record < 0) return;
  assert(w.inQuery == 0 && "a collider changed during a query");
  Record& rec = w.records[collider.record];
  if (rec.dirty) return;
  rec.dirty = true;
  w.dirty.push_back(collider.record);
}

Rect Physics2D::BoundsOf(const Collider2D& collider) {
  if (collider.physics != this) return {};
  world->Sync();
  const Shape& s = world->records[collider.record].shape;
  if (s.kind == Shape::None) return {};
  return {s.minX, s.minY, s.maxX - s.minX, s.maxY - s.minY};
}

bool Physics2D::ContainsPoint(const Collider2D& collider, Vector2 point) {
  if (collider.physics != this) return false;
  world->Sync();
  const Shape& s = world->records[collider.record].shape;
  if (s.kind == Shape::None) return false;
  Shape q;
  q.SetCircle(point, 0);
  return ShapesTouch(s, q);
}

std::uint64_t Physics2D::ShapeRefreshCount() const { return world->refreshes; }
int Physics2D::ColliderCount() const { return world->liveCount; }

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int layerMask) {
  std::vector<RaycastHit2D> out;
  Physics2D& p = Current();
  Cast(*p.world, origin, radius, direction, distance, layerMask, p.queriesHitTriggers, false, out);
  return out;
}

int Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             std::vector<RaycastHit2D>& results, int layerMask) {
  Physics2D& p = Current();
  Cast(*p.world, origin, radius, direction, distance, layerMask, p.queriesHitTriggers, false, results);
  return static_cast<int>(results.size());
}

namespace {
RaycastHit2D First(const std::vector<RaycastHit2D>& hits) { return hits.empty() ? RaycastHit2D{} : hits[0]; }
std::vector<RaycastHit2D>& FirstScratch() {
  thread_local std::vector<RaycastHit2D> scratch;
  return scratch;
}
}  // namespace

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
  Physics2D& p = Current();
  auto& hits = FirstScratch();
  Cast(*p.world, origin, radius, direction, distance, layerMask, p.queriesHitTriggers, true, hits);
  return First(hits);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return CircleCast(origin, 0, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return CircleCastAll(origin, 0, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
  const Vector2 delta = end - start;
  return CircleCast(start, 0, delta, delta.Magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
  const Vector2 delta = end - start;
  return CircleCastAll(start, 0, delta, delta.Magnitude(), layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) { return OverlapCircle(point, 0, layerMask); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  return OverlapCircleAll(point, 0, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  Physics2D& p = Current();
  World& w = *p.world;
  w.Sync();
  w.query.SetCircle(point, radius > 0 && std::isfinite(radius) ? radius : 0.f);
  std::vector<Collider2D*> out;
  Overlap(w, w.query, {layerMask, p.queriesHitTriggers, nullptr, false, true}, out);
  return out.empty() ? nullptr : out[0];
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  Physics2D& p = Current();
  World& w = *p.world;
  w.Sync();
  w.query.SetCircle(point, radius > 0 && std::isfinite(radius) ? radius : 0.f);
  std::vector<Collider2D*> out;
  Overlap(w, w.query, {layerMask, p.queriesHitTriggers, nullptr, false, false}, out);
  return out;
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angleDegrees, int layerMask) {
  Physics2D& p = Current();
  World& w = *p.world;
  w.Sync();
  SetBox(w.query, point, size, angleDegrees, w.points, w.hull);
  std::vector<Collider2D*> out;
  Overlap(w, w.query, {layerMask, p.queriesHitTriggers, nullptr, false, true}, out);
  return out.empty() ? nullptr : out[0];
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees, int layerMask) {
  Physics2D& p = Current();
  World& w = *p.world;
  w.Sync();
  SetBox(w.query, point, size, angleDegrees, w.points, w.hull);
  std::vector<Collider2D*> out;
  Overlap(w, w.query, {layerMask, p.queriesHitTriggers, nullptr, false, false}, out);
  return out;
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D& collider, int layerMask) {
  Physics2D& p = Current();
  std::vector<Collider2D*> out;
  if (collider.physics != &p) return out;
  World& w = *p.world;
  w.Sync();
  const Shape& s = w.records[collider.record].shape;
  if (s.kind != Shape::None) Overlap(w, s, {layerMask, p.queriesHitTriggers, &collider, false, false}, out);
  return out;
}

std::vector<Collider2D*> Physics2D::GetContacts(const Collider2D& collider) {
  Physics2D& p = Current();
  std::vector<Collider2D*> out;
  if (collider.physics != &p) return out;
  World& w = *p.world;
  w.Sync();
  const Shape& s = w.records[collider.record].shape;
  if (s.kind != Shape::None) Overlap(w, s, {Layers::AllMask, true, &collider, true, false}, out);
  return out;
}

bool Physics2D::Validate() {
  World& w = *world;
  w.Sync();
  auto fail = [](const std::string& what) {
    Debug::LogError("PHYSICS2D GRID IS BROKEN: " + what);
    return false;
  };
  std::vector<int> seen(w.records.size(), 0);
  for (int iy = 0; iy < w.gh; ++iy) {
    for (int ix = 0; ix < w.gw; ++ix) {
      for (const Entry& e : w.cells[static_cast<size_t>(iy * w.gw + ix)]) {
        if (e.record < 0 || static_cast<size_t>(e.record) >= w.records.size()) return fail("entry out of range");
        const Record& rec = w.records[e.record];
        const std::string id = "record " + std::to_string(e.record);
        if (!rec.live || !rec.placed || rec.large) return fail(id + " listed in a cell but not placed there");
        if (ix < rec.ix0 || ix > rec.ix1 || iy < rec.iy0 || iy > rec.iy1) return fail(id + " in a cell outside its range");
        if (e.minX != rec.shape.minX || e.minY != rec.shape.minY || e.maxX != rec.shape.maxX || e.maxY != rec.shape.maxY) {
          return fail(id + " has stale bounds in a cell");
        }
        ++seen[e.record];
      }
    }
  }
  size_t largeCount = 0;
  int outside = 0;
  for (size_t i = 0; i < w.records.size(); ++i) {
    const Record& rec = w.records[i];
    const std::string id = "record " + std::to_string(i);
    if (!rec.live) {
      if (rec.placed || seen[i]) return fail(id + " left but is still placed");
      continue;
    }
    if (rec.collider->physics != this || rec.collider->record != static_cast<int>(i)) return fail(id + " lost its collider");
    if (rec.dirty) return fail(id + " still dirty after a sync");
    if (rec.shape.kind == Shape::None) {
      if (rec.placed) return fail(id + " has no shape but is placed");
      continue;
    }
    if (!rec.placed) return fail(id + " has a shape but is not placed");
    Shape fresh;
    BuildShape(*rec.collider, rec.collider->GetLocalShape(), fresh, w.points, w.hull);
    if (fresh.kind != rec.shape.kind || fresh.minX != rec.shape.minX || fresh.minY != rec.shape.minY ||
        fresh.maxX != rec.shape.maxX || fresh.maxY != rec.shape.maxY) {
      return fail(id + " (" + rec.collider->gameObject->name + ") has a stale world shape");
    }
    if (rec.outside) ++outside;
    if (rec.large) {
      ++largeCount;
      if (std::count(w.large.begin(), w.large.end(), static_cast<int>(i)) != 1) return fail(id + " not once in the large list");
      continue;
    }
    if (rec.ix0 != CellIndex(rec.shape.minX, w.gx, w.inv, w.gw) || rec.ix1 != CellIndex(rec.shape.maxX, w.gx, w.inv, w.gw) ||
        rec.iy0 != CellIndex(rec.shape.minY, w.gy, w.inv, w.gh) || rec.iy1 != CellIndex(rec.shape.maxY, w.gy, w.inv, w.gh)) {
      return fail(id + " has a cell range that does not match its bounds");
    }
    if (seen[i] != (rec.ix1 - rec.ix0 + 1) * (rec.iy1 - rec.iy0 + 1)) return fail(id + " missing from some of its cells");
  }
  if (largeCount != w.large.size()) return fail("large list holds records that are not large");
  if (outside != w.outsideCount) return fail("outside count is off");
  return true;
}

}  // namespace inward
