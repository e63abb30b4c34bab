/*
 * Flattens a baked mesh into arrays and runs A* over them. The constructor numbers the polygons
 * tile by tile and stores each one's links as a contiguous run; FindPath then goes back to the
 * mesh only to resolve its two end references. Flags and links are copies, so the search does not
 * see later changes to the mesh, which must outlive it. Queries share the node slots and the open
 * list, so one instance can run only one query at a time.
 */
#include "engine/nav/NavPathSearch.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Detour's heuristic scale and node states.
constexpr float kHeuristicScale = 0.999f;
constexpr unsigned char kOpen = 1;
constexpr unsigned char kClosed = 2;
constexpr int kStatesPerPolygon = 4; // tile-border sides a polygon may be entered from
constexpr unsigned char kInsideTile = 0xff;

float Distance(const float* a, const float* b) {
  const float dx = b[0] - a[0];
  const float dy = b[1] - a[1];
  const float dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Copy(float* to, const float* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Where the search stands on entering `to` from `poly`: the middle of their shared edge, found
// through the first of the polygon's links to it and clamped to the part of the edge a tile
// border shares.
void EntryPoint(const dtMeshTile& tile, const dtPoly& poly, dtPolyRef to, float* entry) {
  // `to` must come from this polygon's own link list, as it does in the constructor, because the
  // link found here is used without a further test.
  const dtLink* link = nullptr;
  for (unsigned int i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next)
    if (tile.links[i].ref == to) {
      link = &tile.links[i];
      break;
    }
  const float* v0 = &tile.verts[poly.verts[link->edge] * 3];
  // The modulo closes the outline: in a polygon of 5 vertices, edge 4 runs from vertex 4 back to
  // vertex 0.
  const float* v1 =
      &tile.verts[poly.verts[(link->edge + 1) % static_cast<int>(poly.vertCount)] * 3];
  float left[3], right[3];
  Copy(left, v0);
  Copy(right, v1);
  // bmin and bmax are fractions of the edge in steps of 1/255. With 51 and 153 the shared part
  // runs from 0.2 to 0.6 of the edge, so the entry lies at 0.4. The full range needs no clamping.
  if (link->side != kInsideTile && (link->bmin != 0 || link->bmax != 255)) {
    const float s = 1.0f / 255.0f;
    const float low = link->bmin * s, high = link->bmax * s;
    for (int k = 0; k < 3; ++k) {
      left[k] = v0[k] + (v1[k] - v0[k]) * low;
      right[k] = v0[k] + (v1[k] - v0[k]) * high;
    }
  }
  for (int k = 0; k < 3; ++k)
    entry[k] = (left[k] + right[k]) * 0.5f;
}

} // namespace

NavPathSearch::NavPathSearch(const dtNavMesh& mesh) : mesh_(mesh) {
  // Tile slots that hold no tile keep kNoIndex, which IndexOf relies on to reject them.
  tileBase_.assign(static_cast<size_t>(mesh.getMaxTiles()), kNoIndex);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    tileBase_[static_cast<size_t>(i)] = static_cast<int>(polygons_.size());
    for (int p = 0; p < tile->header->polyCount; ++p)
      polygons_.push_back(
          {mesh.getPolyRefBase(tile) | static_cast<dtPolyRef>(p), tile->polys[p].flags, 0, 0});
  }
  // Links need a second pass because they may lead to a tile that comes later, whose polygons must
  // already have their indices.
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      Polygon& polygon = polygons_[static_cast<size_t>(tileBase_[static_cast<size_t>(i)] + p)];
      polygon.firstLink = static_cast<int>(links_.size());
      for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        const dtLink& link = tile->links[l];
        const int to = link.ref ? IndexOf(link.ref) : kNoIndex;
        // Dropping unresolved links here lets FindPath index by `to` without checking it.
        if (to == kNoIndex) continue;
        Link entry{to, polygons_[static_cast<size_t>(to)].flags, link.side, {}};
        EntryPoint(*tile, poly, link.ref, entry.entry);
        links_.push_back(entry);
      }
      polygon.linkCount = static_cast<int>(links_.size()) - polygon.firstLink;
    }
  }
  // New nodes carry query 0 while the first search runs as query 1, so NodeAt resets each slot
  // before its first use.
  nodes_.resize(polygons_.size() * kStatesPerPolygon);
}

// Null and stale references name no polygon, though their tile and index bits may.
int NavPathSearch::IndexOf(dtPolyRef ref) const {
  if (!mesh_.isValidPolyRef(ref)) return kNoIndex;
  unsigned int salt = 0, tile = 0, poly = 0;
  mesh_.decodePolyId(ref, salt, tile, poly);
  if (tile >= tileBase_.size() || tileBase_[tile] == kNoIndex) return kNoIndex;
  // Polygon 7 of a tile whose base is 120 has index 127.
  return tileBase_[tile] + static_cast<int>(poly);
}

NavPathSearch::Node& NavPathSearch::NodeAt(int polygon, int state) {
  Node& node = nodes_[static_cast<size_t>(polygon * kStatesPerPolygon + state)];
  // Position, cost and total are written before they are read: on the first visit.
  if (node.query != query_) {
    // Flags of 0 mark a slot as unvisited in this query, which is how FindPath knows that the
    // position is still to be set.
    node.parent = kNoIndex;
    node.polygon = polygon;
    node.flags = 0;
    node.query = query_;
  }
  return node;
}

int NavPathSearch::FindPath(dtPolyRef start, dtPolyRef end, const float* startPos,
                            const float* endPos, unsigned short includeFlags, dtPolyRef* path,
                            int maxPath) {
  const int from = IndexOf(start), goal = IndexOf(end);
  if (from == kNoIndex || goal == kNoIndex || maxPath <= 0) return 0;
  // Equal ends are handled only after both were resolved, so an invalid reference still gives 0.
  if (start == end) {
    path[0] = start;
    return 1;
  }
  // A new query number makes all nodes stale at once, without clearing the array.
  ++query_;
  open_.clear();
  Node& first = NodeAt(from, 0);
  Copy(first.pos, startPos);
  first.cost = 0;
  first.total = Distance(startPos, endPos) * kHeuristicScale;
  first.flags = kOpen;
  const int firstSlot = from * kStatesPerPolygon;
  Push({first.total, firstSlot});
  // Until the goal is reached, `best` is the visited node with the smallest heuristic; the partial
  // corridor ends there. The start's total is pure heuristic, as its cost is 0.
  int best = firstSlot;
  float bestHeuristic = first.total;
  while (!open_.empty()) {
    const int current = Pop();
    Node& node = nodes_[static_cast<size_t>(current)];
    node.flags = static_cast<unsigned char>((node.flags & ~kOpen) | kClosed);
    // The search ends when the goal leaves the heap, not when it is first seen, so a cheaper way
    // in can still replace the first one.
    if (node.polygon == goal) {
      best = current;
      break;
    }
    const Polygon& polygon = polygons_[static_cast<size_t>(node.polygon)];
    const int parent =
        node.parent == kNoIndex ? kNoIndex : nodes_[static_cast<size_t>(node.parent)].polygon;
    for (int l = polygon.firstLink; l < polygon.firstLink + polygon.linkCount; ++l) {
      const Link& link = links_[static_cast<size_t>(l)];
      // Turning straight back is ruled out by polygon, not by slot, so it covers all states of the
      // parent.
      if (link.to == parent || !(link.flags & includeFlags)) continue;
      // Each pair of side values shares a state: side 6 gives state 3. Entries through different
      // tile borders thus keep their own position and cost. Links inside a tile use state 0.
      const int state = link.side != kInsideTile ? link.side >> 1 : 0;
      const int slot = link.to * kStatesPerPolygon + state;
      Node& next = NodeAt(link.to, state);
      // The position is fixed by the first link to reach the slot, and later visits measure their
      // cost to that same point. This must run before the flags change below.
      if (next.flags == 0) Copy(next.pos, link.entry);
      float cost = 0, heuristic = 0;
      // The last leg to the end position is a real cost here, so the goal's total is the whole
      // length and its heuristic is 0.
      if (link.to == goal) {
        cost = node.cost + Distance(node.pos, next.pos) + Distance(next.pos, endPos);
      } else {
        cost = node.cost + Distance(node.pos, next.pos);
        heuristic = Distance(next.pos, endPos) * kHeuristicScale;
      }
      const float total = cost + heuristic;
      // A closed node is not final: a lower total reopens it below.
      if ((next.flags & (kOpen | kClosed)) && total >= next.total) continue;
      next.parent = current;
      next.flags = static_cast<unsigned char>(next.flags & ~kClosed);
      next.cost = cost;
      next.total = total;
      if (next.flags & kOpen) {
        Raise({total, slot});
      } else {
        next.flags |= kOpen;
        Push({total, slot});
      }
      if (heuristic < bestHeuristic) {
        bestHeuristic = heuristic;
        best = slot;
      }
    }
  }
  int length = 0;
  for (int slot = best; slot != kNoIndex; slot = nodes_[static_cast<size_t>(slot)].parent)
    ++length;
  int slot = best;
  // A corridor that is too long loses its far end, not its start. With length 10 and maxPath 8,
  // two nodes are skipped from the end, then path[7] down to path[0] are filled.
  for (int skipped = length; skipped > maxPath; --skipped)
    slot = nodes_[static_cast<size_t>(slot)].parent;
  const int written = std::min(length, maxPath);
  for (int i = written - 1; i >= 0; --i, slot = nodes_[static_cast<size_t>(slot)].parent)
    path[i] = polygons_[static_cast<size_t>(nodes_[static_cast<size_t>(slot)].polygon)].ref;
  return written;
}

// The open list keeps Detour's heap order, so equal totals leave it in the same order.
void NavPathSearch::Push(Open entry) {
  open_.push_back(entry);
  BubbleUp(open_.size() - 1, entry);
}

int NavPathSearch::Pop() {
  const int top = open_.front().slot;
  // The heap must not be empty. The last entry fills the hole at the top, unless it was itself the
  // top.
  const Open last = open_.back();
  open_.pop_back();
  if (!open_.empty()) TrickleDown(0, last);
  return top;
}

// Moves an open node whose total fell towards the top.
void NavPathSearch::Raise(Open entry) {
  // Nodes do not store their heap position, so the entry is found by a linear scan.
  for (size_t i = 0; i < open_.size(); ++i)
    if (open_[i].slot == entry.slot) return BubbleUp(i, entry);
}

void NavPathSearch::BubbleUp(size_t at, Open entry) {
  Open* heap = open_.data();
  while (at > 0) {
    const size_t parent = (at - 1) / 2;
    // An entry stops below a parent of equal total, so ties do not change places.
    if (!(heap[parent].total > entry.total)) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = entry;
}

// Sinks the hole to the bottom along the smaller children, taking the left one on a tie, and only
// then lets the entry rise from there. Stopping early on the way down would also give a valid
// heap, but could order equal totals differently.
void NavPathSearch::TrickleDown(size_t at, Open entry) {
  Open* heap = open_.data();
  const size_t size = open_.size();
  for (size_t child = at * 2 + 1; child < size; child = at * 2 + 1) {
    if (child + 1 < size && heap[child].total > heap[child + 1].total) ++child;
    heap[at] = heap[child];
    at = child;
  }
  BubbleUp(at, entry);
}

} // namespace engine
