/*
 * Writes an object graph as a stream, breadth first: Run takes queued objects in turn, and a write
 * function may queue further objects, whose records follow later. Ids come from one counter, so
 * the order of calls decides the numbering. Strings, empty arrays, class layouts and the library
 * are each written in full once and named by id afterwards. The string and empty-array paths share
 * `previous`, which remembers what the last slot held.
 */
#include "codec/NrbfDirectWriter.h"

namespace inward::nrbf::detail {

namespace {
std::size_t TextHash(std::string_view s) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}
}  // namespace

DirectWriter::DirectWriter(std::string_view library) { context.library = std::string(library); }

// The buffer is moved out and the queue is not reset, so one writer serves one Run.
std::vector<std::uint8_t> DirectWriter::Run(const void* root, WriteFn write) {
  out.reserve(4096);
  const std::int32_t rootId = counter++;
  queue.push_back({root, 0, write, rootId});
  StreamHeader(rootId);
  while (next < queue.size()) {
    // Copied, not referenced, because the write call can append to the queue.
    const Pending p = queue[next++];
    p.write(*this, p.object, p.fill, p.id);
  }
  Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
  return std::move(out);
}

// The result has two meanings: an index into `strings` when found, otherwise the free position in
// `stringSlots` where the caller must store the new index before the table is rebuilt.
std::size_t DirectWriter::FindString(std::string_view text, bool& found) {
  // Keeps the table at most half full, so probing always meets an empty slot and ends. Sizes stay
  // powers of two for the mask: the 33rd string makes 2 * 33 exceed 64, and the table is rebuilt
  // with 128 slots.
  if (2 * (strings.size() + 1) > stringSlots.size()) {
    stringSlots.assign(stringSlots.empty() ? 64 : stringSlots.size() * 2, -1);
    for (std::size_t i = 0; i < strings.size(); ++i) {
      std::size_t k = TextHash(strings[i].text) & (stringSlots.size() - 1);
      while (stringSlots[k] >= 0) k = (k + 1) & (stringSlots.size() - 1);
      stringSlots[k] = static_cast<std::int32_t>(i);
    }
  }
  std::size_t k = TextHash(text) & (stringSlots.size() - 1);
  while (stringSlots[k] >= 0) {
    if (strings[static_cast<std::size_t>(stringSlots[k])].text == text) {
      found = true;
      return static_cast<std::size_t>(stringSlots[k]);
    }
    k = (k + 1) & (stringSlots.size() - 1);
  }
  found = false;
  return k;
}

void DirectWriter::StringSlot(std::string_view text) {
  bool found = false;
  const std::size_t at = FindString(text, found);
  if (found && previous == static_cast<std::int64_t>(at) + 1) {
    Reference(strings[at].id);
    return;
  }
  // A known string still uses up an id unless it repeats the previous slot. For a, b, a, a
  // starting at id 5, a gets 5, b gets 6, the third refers to 5 but spends 7, and the fourth
  // spends nothing.
  const std::int32_t candidate = counter++;
  if (found) {
    previous = static_cast<std::int64_t>(at) + 1;
    Reference(strings[at].id);
    return;
  }
  stringSlots[at] = static_cast<std::int32_t>(strings.size());
  strings.push_back({text, candidate});
  previous = static_cast<std::int64_t>(strings.size());
  Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  Int32(candidate);
  Text(text);
}

void DirectWriter::SharedEmptyArray(const std::string& key, WriteFn write) {
  for (std::size_t i = 0; i < emptyArrays.size(); ++i) {
    if (emptyArrays[i].first != key) continue;
    // Negative tokens keep arrays apart from strings, whose tokens are index + 1: array 0 is -1,
    // array 1 is -2.
    const std::int64_t token = -static_cast<std::int64_t>(i) - 1;
    if (previous != token) {
      ++counter;
      previous = token;
    }
    Reference(emptyArrays[i].second);
    return;
  }
  const std::int32_t id = counter++;
  emptyArrays.emplace_back(key, id);
  previous = -static_cast<std::int64_t>(emptyArrays.size());
  queue.push_back({nullptr, 0, write, id});
  Reference(id);
}

void DirectWriter::Library() {
  if (libraryId != 0) return;
  libraryId = counter++;
  // Zero matches no string or array token, so a repeat after the library record spends an id
  // again.
  previous = 0;
  Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
  Int32(libraryId);
  Text(context.library);
}

void DirectWriter::ClassHeader(const void* tag, std::int32_t id, ClassInfoPtr (*make)(EncodeContext&)) {
  Layout* layout = nullptr;
  for (Layout& l : layouts) {
    if (l.tag == tag) {
      layout = &l;
      break;
    }
  }
  if (!layout) {
    Layout made{tag, make(context), 0, false};
    made.needsLibrary = !made.info->libraryName.empty();
    for (const auto& m : made.info->members) made.needsLibrary = made.needsLibrary || m.type.binaryType == BinaryType::Class;
    layouts.push_back(std::move(made));
    layout = &layouts.back();
  }
  // Must precede the class record, which refers to the library's id.
  if (layout->needsLibrary) Library();
  if (layout->metadataId == 0) {
    // A layout equal to one already written (another C++ type of the same .NET shape) reuses it.
    for (const Layout& l : layouts) {
      if (l.metadataId != 0 && l.info->SameLayout(*layout->info)) {
        layout->metadataId = l.metadataId;
        break;
      }
    }
  }
  if (layout->metadataId != 0) {
    ClassWithId(id, layout->metadataId);
    return;
  }
  // The typed layer names one library, so every class type is in it.
  WireWriter::ClassHeader(id, *layout->info, libraryId, [&](const TypeInfo&) { return libraryId; });
  // Later objects of this layout name this first object's id instead of repeating the members.
  layout->metadataId = id;
}

void DirectWriter::ArrayHeader(const void* tag, std::int32_t id, std::size_t length, ArrayShape shape,
                               TypeInfo (*make)(EncodeContext&)) {
  const TypeInfo* element = nullptr;
  for (const Element& e : elements) {
    if (e.tag == tag) {
      element = &e.type;
      break;
    }
  }
  if (!element) {
    elements.push_back({tag, make(context)});
    element = &elements.back().type;
  }
  // The library record has to be out before the array header that cites it.
  if (element->binaryType == BinaryType::Class) Library();
  const std::int32_t lengths[] = {static_cast<std::int32_t>(length)};
  WireWriter::ArrayHeader(id, shape, lengths, {}, *element, libraryId);
}

}  // namespace inward::nrbf::detail
