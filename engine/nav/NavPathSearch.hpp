#pragma once
// The corridor search over a baked mesh, laid out once for the guide line's query in every
// frame. Internal to engine/nav.
//
// It is Detour's A* step for step (the same costs, heuristic, open list order and partial-path
// rule), so it finds the same corridor; what it saves is the per-query work around the search:
// each link's entry point and neighbour are found once at bake time instead of at every visit,
// and nodes are slots per polygon instead of a hashed pool cleared per query.
#include <DetourNavMesh.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class NavPathSearch {
public:
  explicit NavPathSearch(const dtNavMesh& mesh);

  // The corridor from `start` to `end` (or, when `end` cannot be reached, to the polygon whose
  // entry lies nearest to `endPos`) through polygons with any of `includeFlags`, into `path`;
  // its length, 0 when either polygon is not on the mesh.
  int FindPath(dtPolyRef start, dtPolyRef end, const float* startPos, const float* endPos,
               unsigned short includeFlags, dtPolyRef* path, int maxPath);

private:
  static constexpr int kNoIndex = -1;
  struct Link {
    int to;               // polygon index
    unsigned short flags; // the flags of polygon `to`, read here rather than from the polygon
    unsigned char side;   // Detour's tile-border side, 0xff inside a tile
    float entry[3];       // the middle of the shared edge, as the search enters `to`
  };
  struct Polygon {
    dtPolyRef ref;
    unsigned short flags;
    int firstLink, linkCount;
  };
  struct Node {
    float pos[3];
    float cost, total;
    int parent; // node slot
    int polygon;
    unsigned char flags;
    uint32_t query; // the query that last used the slot
  };

  int IndexOf(dtPolyRef ref) const;
  Node& NodeAt(int polygon, int state);
  // An open node and its total, held in the heap so that ordering it reads no node.
  struct Open {
    float total;
    int slot;
  };
  void Push(Open entry);
  int Pop();
  void Raise(Open entry);
  void BubbleUp(size_t at, Open entry);
  void TrickleDown(size_t at, Open entry);

  const dtNavMesh& mesh_;
  std::vector<int> tileBase_; // first polygon index of each tile slot
  std::vector<Polygon> polygons_;
  std::vector<Link> links_;
  std::vector<Node> nodes_; // per polygon and tile-border side
  std::vector<Open> open_;  // a binary heap on the totals
  uint32_t query_ = 0;
};

} // namespace engine
