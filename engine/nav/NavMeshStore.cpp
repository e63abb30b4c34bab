/*
 * Saves a baked mesh to a file and loads it again, so that unchanged ground need not be baked
 * twice. KeyOfBake condenses the settings and geometry into one number, which is stored with the
 * mesh and compared on loading. WriteStoredNavMesh and ReadStoredNavMesh must handle the same
 * fields in the same order and types, as nothing in the file names them. Any failed check on
 * loading gives no mesh and a reason in `why`.
 */
#include "engine/nav/NavMeshStore.hpp"

#include "engine/core/FileBytes.hpp"

#include <DetourAlloc.h>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// "CNAV" and the layout's version; a new layout, or a Recast/Detour whose bake differs, changes
// the version, so older files read as baked from something else.
constexpr std::uint32_t kMagic = 0x56414e43;
constexpr std::uint32_t kVersion = 1;

// Folds in one byte at a time, xor then multiply, wrapping at 64 bits, so the order of the bytes
// counts as well as their values.
class Hash {
public:
  void Add(const void* data, size_t size) {
    auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
      value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
  }
  // Hashes the value's bytes in memory, so it suits only types without padding or pointers.
  template <class T> void Add(const T& value) { Add(&value, sizeof value); }
  std::uint64_t value() const { return value_; }

private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// The file: magic, version, key, the mesh's parameters, the tile count, then each tile's size
// and Detour data; last, a hash of everything before it, so a damaged file is never handed to
// Detour.
class Writer {
public:
  // Copies the value as it lies in memory, so the file follows the byte order and type sizes of
  // the build that wrote it.
  template <class T> void Put(const T& value) { Put(&value, sizeof value); }
  void Put(const void* data, size_t size) {
    auto* bytes = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
  }
  // Call it once, after the last Put: each call appends another hash. The returned reference lives
  // only as long as the Writer.
  const std::string& Sealed() {
    Hash hash;
    hash.Add(buffer_.data(), buffer_.size());
    Put(hash.value());
    return buffer_;
  }

private:
  std::string buffer_;
};

// Walks over bytes it does not own, which must outlive it. A read that asks for too much fails and
// leaves the position where it was.
class Reader {
public:
  explicit Reader(std::string_view data) : data_(data) {}
  template <class T> bool Get(T& value) { return Get(&value, sizeof value); }
  bool Get(void* out, size_t size) {
    // Compares with what is left because at_ + size could overflow; at_ never passes the end, so
    // the subtraction cannot wrap.
    if (data_.size() - at_ < size) return false;
    std::memcpy(out, data_.data() + at_, size);
    at_ += size;
    return true;
  }
  // The next `size` bytes, or nothing when fewer are left.
  const char* Take(size_t size) {
    if (data_.size() - at_ < size) return nullptr;
    at_ += size;
    return data_.data() + at_ - size;
  }
  bool AtEnd() const { return at_ == data_.size(); }

private:
  std::string_view data_;
  size_t at_ = 0;
};

} // namespace

NavMeshKey KeyOfBake(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                     const std::vector<int>& triangles) {
  Hash hash;
  hash.Add(kVersion);
  for (float value : {settings.agentRadius, settings.agentHeight, settings.agentClimb,
                      settings.agentSlope, settings.voxelSize})
    hash.Add(value);
  hash.Add(settings.tileSize);
  hash.Add(settings.layerMask);
  // The lengths are hashed too, to mark where each list ends. Reordering vertices or triangles
  // changes the input, even if the ground is the same.
  hash.Add(vertices.size());
  hash.Add(vertices.data(), vertices.size() * sizeof(Vector3));
  hash.Add(triangles.size());
  hash.Add(triangles.data(), triangles.size() * sizeof(int));
  return hash.value();
}

bool WriteStoredNavMesh(const std::filesystem::path& file, NavMeshKey key, const dtNavMesh& mesh) {
  Writer out;
  out.Put(kMagic);
  out.Put(kVersion);
  out.Put(key);
  out.Put(*mesh.getParams());
  std::uint32_t tiles = 0;
  // The count must use the same test as the loop that writes the tiles, or the reader would expect
  // a different number of them.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header && tile->dataSize > 0) ++tiles;
  out.Put(tiles);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile->header || tile->dataSize <= 0) continue;
    out.Put(static_cast<std::uint32_t>(tile->dataSize));
    out.Put(tile->data, static_cast<size_t>(tile->dataSize));
  }
  const std::string& bytes = out.Sealed();
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings out write errors that buffering would hide; a file that could not be
  // opened gives false as well.
  return static_cast<bool>(stream.flush());
}

NavMeshData ReadStoredNavMesh(const std::filesystem::path& file, NavMeshKey key, std::string& why) {
  const auto read = ReadFileBytes(file);
  if (!read) {
    why = "no stored mesh";
    return nullptr;
  }
  const std::string& bytes = *read;
  std::uint64_t sealed = 0;
  Hash hash;
  // Files shorter than the hash itself skip this step and are rejected just below.
  if (bytes.size() >= sizeof sealed) {
    std::memcpy(&sealed, bytes.data() + bytes.size() - sizeof sealed, sizeof sealed);
    hash.Add(bytes.data(), bytes.size() - sizeof sealed);
  }
  if (bytes.size() < sizeof sealed || hash.value() != sealed) {
    why = "the stored mesh is damaged or cut short";
    return nullptr;
  }
  // Leaves out the trailing hash, so that AtEnd is true right after the last tile.
  Reader in(std::string_view(bytes).substr(0, bytes.size() - sizeof sealed));
  std::uint32_t magic = 0, version = 0, tiles = 0;
  NavMeshKey stored = 0;
  dtNavMeshParams params{};
  // The version is checked before anything that follows it is read, since another version may lay
  // that out differently.
  if (!in.Get(magic) || magic != kMagic || !in.Get(version) || version != kVersion ||
      !in.Get(stored)) {
    why = "the stored mesh is of another format";
    return nullptr;
  }
  if (stored != key) {
    why = "the stored mesh was baked from other geometry or settings";
    return nullptr;
  }
  NavMeshData mesh(dtAllocNavMesh());
  if (!in.Get(params) || !in.Get(tiles) || !mesh || dtStatusFailed(mesh->init(&params))) {
    why = "the stored mesh's parameters are unusable";
    return nullptr;
  }
  for (std::uint32_t i = 0; i < tiles; ++i) {
    std::uint32_t size = 0;
    const char* source = in.Get(size) ? in.Take(size) : nullptr;
    // Each tile is copied into memory from Detour's allocator, because DT_TILE_FREE_DATA makes the
    // mesh release it with dtFree.
    auto* data =
        source && size > 0 ? static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)) : nullptr;
    if (data) std::memcpy(data, source, size);
    if (!data || dtStatusFailed(
                     mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A refused tile still belongs to this function; dtFree ignores null, which covers a tile
      // that was cut short or empty.
      dtFree(data);
      why = "a stored tile is unusable";
      return nullptr;
    }
  }
  if (!in.AtEnd()) {
    why = "the stored mesh has data after its tiles";
    return nullptr;
  }
  return mesh;
}

} // namespace engine
