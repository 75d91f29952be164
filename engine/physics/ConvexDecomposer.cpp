/*
 * Cuts nested loops into convex pieces with few enough corners for Box2D polygons. Each even-depth
 * loop, with its direct holes joined to it by zero-width cuts, is triangulated by ear clipping;
 * the triangles are then merged greedily across shared edges while the result stays convex and
 * within the vertex limit. The corner tests rely on outer loops running counter-clockwise and
 * holes clockwise, and nothing here reorders them. All loops are triangulated before the first
 * merge, so a piece limit that cannot be met ends the work early. Working buffers are kept per
 * thread and overwritten by the next call.
 */
#include "engine/physics/ConvexDecomposer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

// ---------------------------------------------------------------- ear clipping

struct Node {
    int i = 0;  // index into the concatenated points (bridge copies share it)
    double x = 0, y = 0;
    Node* prev = nullptr;
    Node* next = nullptr;
};

// Twice the signed area of (p, q, r), negated: negative for a counter-clockwise (convex) turn.
double area(const Node* p, const Node* q, const Node* r) {
    // (0,0), (1,0), (1,1) turn left and give 0 * 0 - 1 * 1 = -1.
    return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
}

bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }

bool pointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    // Points on the border count as inside. The corners must run counter-clockwise: for a
    // clockwise triangle these tests fail for its interior points.
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
}

int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool onSegment(const Node* p, const Node* q, const Node* r) {
    // Only a bounding-box test, so it answers for the segment p-r only when the three points are
    // known to be collinear; intersects calls it after a zero sign.
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
}

bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
    const int o1 = sign(area(p1, q1, p2)), o2 = sign(area(p1, q1, q2));
    const int o3 = sign(area(p2, q2, p1)), o4 = sign(area(p2, q2, q1));
    // Each segment's ends lie on different sides of the other. A sign of 0 also differs from 1 and
    // -1, so some touching cases end here and the rest fall to the collinear tests below.
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && onSegment(p1, p2, q1)) return true;
    if (o2 == 0 && onSegment(p1, q2, q1)) return true;
    if (o3 == 0 && onSegment(p2, p1, q2)) return true;
    if (o4 == 0 && onSegment(p2, q1, q2)) return true;
    return false;
}

// Tells whether the line from a towards b sets off into the ring's interior. At a convex corner b
// has to lie on the inner side of both edges; at a reflex or flat one either edge is enough.
bool locallyInside(const Node* a, const Node* b) {
    return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
                                         : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
}

class Clipper {
public:
    /// nodes must be empty with room for every node the call makes (points plus two per hole),
    /// so that node addresses stay put.
    Clipper(std::vector<Node>& nodes, std::vector<int>& out) : nodes_(nodes), out_(out) {}

    // Links the points into a circular list in the order given and returns the last node, or null
    // for no points. Numbering starts at firstIndex so that emitted indices address the
    // concatenated points.
    Node* ring(const std::vector<Vec2>& pts, int firstIndex) {
        Node* last = nullptr;
        for (size_t k = 0; k < pts.size(); ++k) {
            Node& n = nodes_.emplace_back();
            n.i = firstIndex + static_cast<int>(k);
            n.x = pts[k].x;
            n.y = pts[k].y;
            if (!last) {
                n.prev = n.next = &n;
            } else {
                n.next = last->next;
                n.prev = last;
                last->next->prev = &n;
                last->next = &n;
            }
            last = &n;
        }
        return last;
    }

    // Holes are joined from left to right because the bridge search looks left: when a hole's turn
    // comes, the holes further left have had theirs, and those joined are part of the ring the
    // search can hit.
    Node* eliminateHoles(Node* outer, std::vector<Node*> holes) {
        for (Node*& h : holes) h = leftmost(h);
        std::sort(holes.begin(), holes.end(), [](const Node* a, const Node* b) {
            return a->x < b->x || (a->x == b->x && a->y < b->y);
        });
        for (Node* h : holes) outer = eliminateHole(h, outer);
        return outer;
    }

    // Cuts ears until two nodes are left. A square 0-1-2-3 entered at node 3 emits (2,3,0), moves
    // on to node 1 and emits (0,1,2). Whenever a full turn finds no ear, the next remedy is tried:
    // dropping duplicate and flat points, then cutting out small crossings, then forced cuts,
    // after which the cycle starts over.
    void clip(Node* ear) {
        int pass = 0;
        while (ear && ear->prev != ear->next) {
            Node* stop = ear;
            while (ear->prev != ear->next) {
                Node* prev = ear->prev;
                Node* next = ear->next;
                if (isEar(ear)) {
                    emit(prev, ear, next);
                    remove(ear);
                    // Skipping the next vertex leaves fewer sliver triangles.
                    ear = next->next;
                    // The ring has changed, so the full turn is counted afresh from here: corners
                    // rejected earlier may be ears now.
                    stop = next->next;
                    continue;
                }
                ear = next;
                if (ear == stop) break;
            }
            if (ear->prev == ear->next) break;
            // A whole turn without an ear: the outline is degenerate or crosses itself.
            if (pass == 0) {
                ear = filterPoints(ear, nullptr);
                pass = 1;
            } else if (pass == 1) {
                ear = cureLocalIntersections(filterPoints(ear, nullptr));
                pass = 2;
            } else {
                ear = forceClip(ear);
                pass = 0;
            }
        }
    }

private:
    void emit(const Node* a, const Node* b, const Node* c) {
        out_.push_back(a->i);
        out_.push_back(b->i);
        out_.push_back(c->i);
    }

    // The removed node keeps its own links, which filterPoints and cureLocalIntersections still
    // follow right after the removal.
    static void remove(Node* p) {
        p->next->prev = p->prev;
        p->prev->next = p->next;
    }

    static Node* leftmost(Node* start) {
        Node* p = start;
        Node* best = start;
        do {
            if (p->x < best->x || (p->x == best->x && p->y < best->y)) best = p;
            p = p->next;
        } while (p != start);
        return best;
    }

    static bool isEar(const Node* ear) {
        const Node* a = ear->prev;
        const Node* b = ear;
        const Node* c = ear->next;
        if (area(a, b, c) >= 0) return false;  // reflex or flat
        const double x0 = std::min({a->x, b->x, c->x}), y0 = std::min({a->y, b->y, c->y});
        const double x1 = std::max({a->x, b->x, c->x}), y1 = std::max({a->y, b->y, c->y});
        // Walks the rest of the ring. Only reflex or flat vertices are allowed to block the ear:
        // where a simple outline reaches into the triangle, at least one such vertex lies in it,
        // so convex ones can be passed over.
        for (const Node* p = c->next; p != a; p = p->next) {
            if (p->x < x0 || p->x > x1 || p->y < y0 || p->y > y1) continue;
            if (equals(p, a)) continue;  // a bridge copy of the ear's first corner
            if (pointInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) && area(p->prev, p, p->next) >= 0)
                return false;
        }
        return true;
    }

    // Removes duplicate and collinear points between start and end (the whole ring by default).
    static Node* filterPoints(Node* start, Node* end) {
        if (!start) return start;
        if (!end) end = start;
        Node* p = start;
        bool again;
        do {
            again = false;
            // The comparison is with exactly zero, so nearly flat corners stay.
            if (equals(p, p->next) || area(p->prev, p, p->next) == 0) {
                remove(p);
                // Steps back and moves the end mark there, because the previous corner has a new
                // neighbour and may have become flat or a duplicate itself.
                p = end = p->prev;
                if (p == p->next) break;
                again = true;
            } else {
                p = p->next;
            }
        } while (again || p != end);
        return end;
    }

    Node* cureLocalIntersections(Node* start) {
        Node* p = start;
        do {
            Node* a = p->prev;
            Node* b = p->next->next;
            // Edges a-p and p->next-b cross with a single edge between them. One triangle a, p, b
            // is emitted and both middle nodes go, which joins a directly to b.
            if (!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) && locallyInside(b, a)) {
                emit(a, p, b);
                remove(p);
                remove(p->next);
                p = start = b;
            }
            p = p->next;
        } while (p != start && p->prev != p->next);
        return filterPoints(p, nullptr);
    }

    // Last resort: cut off every other convex corner without checking what it covers. The pieces
    // may overlap, but the ring shrinks, so clipping always ends.
    Node* forceClip(Node* start) {
        Node* p = start;
        int remaining = 0;
        // Ends up as the node count less one, so the loop below makes at most one turn of the
        // ring.
        for (Node* q = start->next; q != start; q = q->next) ++remaining;
        bool cut = false;
        for (int k = 0; k <= remaining && p->prev != p->next; ++k) {
            Node* next = p->next;
            if (area(p->prev, p, next) < 0) {
                emit(p->prev, p, next);
                remove(p);
                cut = true;
                p = next->next;
                ++k;
            } else {
                p = next;
            }
        }
        // No convex corner was found. One node is dropped without a triangle, since a call that
        // removed nothing would leave clip looping.
        if (!cut && p->prev != p->next) {
            Node* next = p->next;
            remove(p);
            p = next;
        }
        return p;
    }

    Node* findHoleBridge(Node* hole, Node* outer) {
        Node* p = outer;
        double qx = -INFINITY;
        Node* m = nullptr;
        const double hx = hole->x, hy = hole->y;
        // The nearest outline segment to the left of the hole's leftmost point.
        do {
            // Only edges running downwards count: on a counter-clockwise outline these have the
            // interior on their larger-x side, where the hole is. Level edges are left out because
            // the division below needs a height difference.
            if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
                // Edge (0,4) to (2,0) with hy = 1 gives x = 0 + (-3 * 2) / -4 = 1.5. For hx = 3
                // that is left of the hole, and the end (0,4), having the smaller x, becomes m.
                const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
                if (x <= hx && x > qx) {
                    qx = x;
                    m = p->x < p->next->x ? p : p->next;
                    if (x == hx) return m;
                }
            }
            p = p->next;
        } while (p != outer);
        if (!m) return nullptr;
        // A reflex vertex inside the triangle (hole point, crossing, segment end) may block the
        // view: take the one nearest the ray's direction instead.
        Node* stop = m;
        const double mx = m->x, my = m->y;
        double tanMin = INFINITY;
        p = m;
        do {
            // The corner order depends on whether m is above or below the hole point, which keeps
            // the triangle counter-clockwise as pointInTriangle needs. Excluding p->x == hx keeps
            // the slope below from dividing by zero.
            if (hx >= p->x && p->x >= mx && hx != p->x &&
                pointInTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
                // The slope away from the level ray. The walk starts at m, so the segment end
                // competes as well, and equal slopes go to the vertex with the larger x, nearer
                // the hole.
                const double tan = std::fabs(hy - p->y) / (hx - p->x);
                if (locallyInside(p, hole) && (tan < tanMin || (tan == tanMin && p->x > m->x))) {
                    m = p;
                    tanMin = tan;
                }
            }
            p = p->next;
        } while (p != stop);
        return m;
    }

    // Joins b's ring into a's with a zero-width cut a→b and back.
    Node* splitPolygon(Node* a, Node* b) {
        // Both ends of the cut are duplicated, so the ring runs from a to b, round the hole to b2,
        // then to a2 and on along the outline. A square with a square hole becomes 4 + 4 + 2 = 10
        // nodes. The references and links hold only because the vector never has to grow past its
        // reserved room.
        Node& a2 = nodes_.emplace_back(*a);
        Node& b2 = nodes_.emplace_back(*b);
        Node* an = a->next;
        Node* bp = b->prev;
        a->next = b;
        b->prev = a;
        a2.next = an;
        an->prev = &a2;
        b2.next = &a2;
        a2.prev = &b2;
        bp->next = &b2;
        b2.prev = bp;
        return &b2;
    }

    Node* eliminateHole(Node* hole, Node* outer) {
        Node* bridge = findHoleBridge(hole, outer);
        if (!bridge) return outer;  // the hole is dropped: the piece stays solid there
        Node* reverse = splitPolygon(bridge, hole);
        // Only the corners at the cut are checked, on its return side and then on its outgoing
        // side, as these are the ones whose neighbours changed.
        filterPoints(reverse, reverse->next);
        return filterPoints(bridge, bridge->next);
    }

    std::vector<Node>& nodes_;  // reserved in advance: addresses are stable
    std::vector<int>& out_;
};

// ---------------------------------------------------------------- merging

double turn(Vec2 a, Vec2 b, Vec2 c) {
    // The sign is opposite to area: positive for a counter-clockwise turn. Widening to double
    // before subtracting keeps the differences from being rounded to float.
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - b.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - b.x);
}

bool usableTriangle(const Vec2* pts, int a, int b, int c) {
    return a != b && b != c && a != c && turn(pts[a], pts[b], pts[c]) > 0.0;  // not flat or inverted
}

// A convex piece being merged: indices into the points, at most b2_maxPolygonVertices of them.
struct Poly {
    int v[b2_maxPolygonVertices];
    int n = 0;
    bool dead = false;
};

// Which piece owns each directed edge: per start vertex a short list of (end vertex, owner).
// Adding an edge that is owned already hands it to the new piece; removing one only removes it
// from the piece that owns it (a degenerate triangulation may use an edge twice).
class EdgeOwners {
public:
    void reset(size_t vertices) {
        head_.assign(vertices, -1);
        entries_.clear();
    }
    void add(int a, int b, int p) {
        if (Entry* e = find(a, b)) {
            e->owner = p;
            return;
        }
        entries_.push_back({b, p, head_[static_cast<size_t>(a)]});
        head_[static_cast<size_t>(a)] = static_cast<int>(entries_.size()) - 1;
    }
    void remove(int a, int b, int p) {
        // The entry stays in its chain without an owner, so the positions stored in head_ and next
        // remain right and a later add of the same edge reuses it.
        if (Entry* e = find(a, b); e && e->owner == p) e->owner = -1;
    }
    int owner(int a, int b) {
        const Entry* e = find(a, b);
        return e ? e->owner : -1;
    }

private:
    struct Entry {
        int to;
        int owner;  // -1: not owned
        int next;
    };
    // Walks the chain of start vertex a, which -1 ends. Vertex a must be below the count given to
    // reset.
    Entry* find(int a, int b) {
        for (int i = head_[static_cast<size_t>(a)]; i >= 0; i = entries_[static_cast<size_t>(i)].next)
            if (entries_[static_cast<size_t>(i)].to == b) return &entries_[static_cast<size_t>(i)];
        return nullptr;
    }
    std::vector<int> head_;
    std::vector<Entry> entries_;
};

// Buffers kept between calls: decomposing runs for every rebuilt block and moving body.
struct Scratch {
    std::vector<Node> nodes;
    std::vector<Node*> holeRings;
    std::vector<Poly> polys;
    EdgeOwners owners;
    std::vector<const std::vector<Vec2>*> holes;
    std::vector<Vec2> all;
    std::vector<int> tris;
    std::vector<size_t> triStart;  // per outer loop: its first index in all and tris
    std::vector<size_t> pointStart;
    std::vector<int> outers;
};

// Each thread has its own set, so parallel calls do not disturb each other; a decomposition nested
// inside another on the same thread would overwrite the outer one's buffers.
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Greedy merging of neighbouring convex pieces across shared edges; appends the pieces (as
// points) to `out`.
void mergeConvex(const Vec2* pts, size_t pointCount, const int* tris, size_t triCount, int maxVertices,
                 std::vector<Poly>& polys, EdgeOwners& owners, ConvexDecomposer::Pieces& out) {
    polys.clear();
    for (size_t t = 0; t + 2 < triCount; t += 3) {
        const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (!usableTriangle(pts, a, b, c)) continue;
        Poly& p = polys.emplace_back();
        p.v[0] = a;
        p.v[1] = b;
        p.v[2] = c;
        p.n = 3;
    }
    owners.reset(pointCount);
    auto own = [&](int p, bool add) {
        const Poly& v = polys[static_cast<size_t>(p)];
        for (int i = 0; i < v.n; ++i) {
            const int a = v.v[i], b = v.v[(i + 1) % v.n];
            if (add)
                owners.add(a, b, p);
            else
                owners.remove(a, b, p);
        }
    };
    for (size_t p = 0; p < polys.size(); ++p) own(static_cast<int>(p), true);

    int merged[2 * b2_maxPolygonVertices];
    for (size_t p = 0; p < polys.size(); ++p) {
        if (polys[p].dead) continue;
        for (bool again = true; again;) {
            again = false;
            const Poly& pv = polys[p];
            const int pn = pv.n;
            for (int i = 0; i < pn && !again; ++i) {
                const int a = pv.v[i], b = pv.v[(i + 1) % pn];
                // Pieces run counter-clockwise, so a neighbour holds the shared edge the other way
                // round: the owner of b→a lies across a→b.
                const int q = owners.owner(b, a);
                if (q < 0) continue;
                if (q == static_cast<int>(p) || polys[static_cast<size_t>(q)].dead) continue;
                const Poly& qv = polys[static_cast<size_t>(q)];
                const int qn = qv.n;
                // The shared corners a and b are counted in both pieces but kept once: two
                // triangles make 3 + 3 - 2 = 4 corners.
                if (pn + qn - 2 > maxVertices) continue;
                int j = 0;
                while (j < qn && !(qv.v[j] == b && qv.v[(j + 1) % qn] == a)) ++j;
                if (j == qn) continue;
                // p from b round to a, then q's vertices strictly between a and b.
                int mn = 0;
                // With p = (2,3,0) and q = (0,1,2) the shared edge 0→2 is found at i = 2 and j =
                // 2: p gives 2, 3, 0 and q adds 1.
                for (int k = 0; k < pn; ++k) merged[mn++] = pv.v[(i + 1 + k) % pn];
                for (int k = 2; k < qn; ++k) merged[mn++] = qv.v[(j + k) % qn];
                const int ia = pn - 1;  // position of a
                const int ib = 0;       // position of b
                // Only a and b get new neighbours, so the other corners stay as convex as they
                // were. Zero is accepted, which keeps points lying on a straight side.
                const bool convexA = turn(pts[merged[ia - 1]], pts[merged[ia]], pts[merged[(ia + 1) % mn]]) >= 0.0;
                const bool convexB = turn(pts[merged[mn - 1]], pts[merged[ib]], pts[merged[ib + 1]]) >= 0.0;
                if (!convexA || !convexB) continue;
                // Ownership is withdrawn while both vertex lists are still the old ones;
                // afterwards the two directions of the vanished edge could no longer be found from
                // them.
                own(static_cast<int>(p), false);
                own(q, false);
                // The piece keeps its place in the list because edge owners refer to pieces by
                // index.
                polys[static_cast<size_t>(q)].dead = true;
                Poly& target = polys[p];
                std::copy(merged, merged + mn, target.v);
                target.n = mn;
                own(static_cast<int>(p), true);
                // The grown piece is searched again from its first edge, until no neighbour can be
                // added.
                again = true;
            }
        }
    }
    for (const Poly& p : polys) {
        if (p.dead) continue;
        for (int k = 0; k < p.n; ++k) out.points.push_back(pts[static_cast<size_t>(p.v[k])]);
        // Stores the running point total, so a piece spans from the previous entry to its own.
        out.ends.push_back(static_cast<std::uint32_t>(out.points.size()));
    }
}

void triangulateInto(Scratch& s, const std::vector<Vec2>& outer, const std::vector<const std::vector<Vec2>*>& holes,
                     std::vector<int>& triangles) {
    if (outer.size() < 3) return;
    size_t room = outer.size();
    for (const std::vector<Vec2>* h : holes)
        if (h && h->size() >= 3) room += h->size() + 2;  // a bridge copies two nodes
    s.nodes.clear();
    s.nodes.reserve(room);
    Clipper clipper(s.nodes, triangles);
    Node* ring = clipper.ring(outer, 0);
    int next = static_cast<int>(outer.size());
    s.holeRings.clear();
    // Holes under three points take no indices. decompose leaves out the same ones when it fills
    // its point buffer, which keeps both aligned: an outer loop of 4 with holes of 4 and 3 points
    // is numbered 0-3, 4-7 and 8-10.
    for (const std::vector<Vec2>* h : holes) {
        if (!h || h->size() < 3) continue;
        s.holeRings.push_back(clipper.ring(*h, next));
        next += static_cast<int>(h->size());
    }
    if (!s.holeRings.empty()) ring = clipper.eliminateHoles(ring, s.holeRings);
    clipper.clip(ring);
}

}  // namespace

// Appends index triples without clearing the list. They count through outer's points and then
// those of each hole that has at least three.
void ConvexDecomposer::triangulate(const std::vector<Vec2>& outer, const std::vector<const std::vector<Vec2>*>& holes,
                                   std::vector<int>& triangles) {
    triangulateInto(scratch(), outer, holes, triangles);
}

std::vector<std::vector<Vec2>> ConvexDecomposer::decompose(const std::vector<std::vector<Vec2>>& loops,
                                                           const std::vector<int>& depth,
                                                           const std::vector<int>& parent, int maxVertices) {
    std::vector<std::vector<Vec2>> pieces;
    // With the largest size_t as the limit no count can exceed it, so the result needs no check.
    decompose(loops, depth, parent, pieces, std::numeric_limits<size_t>::max(), maxVertices);
    return pieces;
}

bool ConvexDecomposer::decompose(const std::vector<std::vector<Vec2>>& loops, const std::vector<int>& depth,
                                 const std::vector<int>& parent, std::vector<std::vector<Vec2>>& pieces,
                                 size_t maxPieces, int maxVertices) {
    Pieces flat;
    // Pieces already in the list count towards the limit: 10 allowed with 4 present leaves room
    // for 6, and a list already past it leaves 0.
    const size_t room = maxPieces >= pieces.size() ? maxPieces - pieces.size() : 0;
    const bool fits = decompose(loops, depth, parent, flat, room, maxVertices);
    // Runs whether or not the limit held, so after a false result the list may have gained part of
    // the pieces.
    for (size_t i = 0; i < flat.size(); ++i) pieces.emplace_back(flat[i].begin(), flat[i].end());
    return fits;
}

bool ConvexDecomposer::decompose(const std::vector<std::vector<Vec2>>& loops, const std::vector<int>& depth,
                                 const std::vector<int>& parent, Pieces& pieces, size_t maxPieces,
                                 int maxVertices) {
    // The lower end of 3 also keeps maxVertices - 2, a divisor below, at 1 or more.
    maxVertices = std::clamp(maxVertices, 3, static_cast<int>(b2_maxPolygonVertices));
    Scratch& s = scratch();
    // Every outer loop is triangulated first: its usable triangles give a lower bound on its
    // pieces (a piece merged from k triangles has k + 2 corners), so a body that cannot stay
    // within maxPieces is known before any merging.
    s.all.clear();
    s.tris.clear();
    s.outers.clear();
    s.pointStart.clear();
    s.triStart.clear();
    size_t atLeast = 0;
    for (size_t o = 0; o < loops.size(); ++o) {
        // Even depth is solid and odd depth is a hole, so an island inside a hole has depth 2 and
        // is treated as an outer loop of its own. depth and parent need an entry for each loop.
        if (depth[o] % 2 != 0 || loops[o].size() < 3) continue;
        s.holes.clear();
        const size_t first = s.all.size();
        const size_t firstTri = s.tris.size();
        s.all.insert(s.all.end(), loops[o].begin(), loops[o].end());
        for (size_t h = 0; h < loops.size(); ++h)
            if (parent[h] == static_cast<int>(o) && depth[h] == depth[o] + 1 && loops[h].size() >= 3) {
                s.holes.push_back(&loops[h]);
                s.all.insert(s.all.end(), loops[h].begin(), loops[h].end());
            }
        triangulateInto(s, loops[o], s.holes, s.tris);
        s.outers.push_back(static_cast<int>(o));
        s.pointStart.push_back(first);
        s.triStart.push_back(firstTri);
        size_t usable = 0;
        for (size_t t = firstTri; t + 2 < s.tris.size(); t += 3)
            if (usableTriangle(s.all.data() + first, s.tris[t], s.tris[t + 1], s.tris[t + 2])) ++usable;
        // Division rounded up: with maxVertices at 8, six triangles could fit one piece, (6 + 5) /
        // 6 = 1, while seven need two, (7 + 5) / 6 = 2.
        atLeast += (usable + static_cast<size_t>(maxVertices) - 3) / static_cast<size_t>(maxVertices - 2);
        if (atLeast > maxPieces) return false;
    }
    for (size_t k = 0; k < s.outers.size(); ++k) {
        // Triangle indices start from 0 for each outer loop, so they must be read against that
        // loop's own slice of the points. A slice ends where the next begins, the last one at the
        // end of the buffer.
        const size_t first = s.pointStart[k];
        const size_t last = k + 1 < s.outers.size() ? s.pointStart[k + 1] : s.all.size();
        const size_t firstTri = s.triStart[k];
        const size_t lastTri = k + 1 < s.outers.size() ? s.triStart[k + 1] : s.tris.size();
        mergeConvex(s.all.data() + first, last - first, s.tris.data() + firstTri, lastTri - firstTri, maxVertices, s.polys, s.owners, pieces);
        // The limit can still be passed here, since convexity may prevent merges the lower bound
        // assumed. Pieces made so far stay in the output.
        if (pieces.size() > maxPieces) return false;
    }
    return true;
}

}  // namespace engine
