#include "app/formats/compound_file.h"

// The sectors follow the header in this order: the stream, the directory, the allocation table (FAT), and the
// list of those FAT sectors for which the header has no room (DIFAT).
namespace tamiq {
namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kIdsPerSector = kSectorSize / 4;
constexpr std::uint32_t kFatIdsInHeader = 109;
constexpr std::uint32_t kFatIdsPerDifatSector = kIdsPerSector - 1;
/// A shorter stream would have to live in small sectors of its own.
constexpr std::uint32_t kSmallestStream = 4096;

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatMark = 0xFFFFFFFD;
constexpr std::uint32_t kDifatMark = 0xFFFFFFFC;

enum EntryType { kUnusedEntry = 0, kStreamEntry = 2, kRootEntry = 5 };

constexpr std::uint32_t DivideUp(std::size_t count, std::uint32_t unit)
{
    return static_cast<std::uint32_t>((count + unit - 1) / unit);
}

struct Sectors {
    explicit Sectors(std::size_t streamSize) : Stream(DivideUp(streamSize, kSectorSize))
    {
        while (Fat * kIdsPerSector < Total()) {
            ++Fat;
            Difat = Fat > kFatIdsInHeader ? DivideUp(Fat - kFatIdsInHeader, kFatIdsPerDifatSector) : 0;
        }
    }

    std::uint32_t Directory() const { return Stream; }
    std::uint32_t FirstFat() const { return Directory() + 1; }
    std::uint32_t FirstDifat() const { return FirstFat() + Fat; }
    std::uint32_t Total() const { return FirstDifat() + Difat; }
    std::uint32_t FatId(std::uint32_t index) const { return index < Fat ? FirstFat() + index : kNone; }

    /// What the allocation table says of a sector.
    std::uint32_t Next(std::uint32_t id) const
    {
        if (id < FirstFat())
            return id + 1 < Stream ? id + 1 : kEndOfChain;
        if (id < FirstDifat())
            return kFatMark;
        return id < Total() ? kDifatMark : kNone;
    }

    std::uint32_t Stream;
    std::uint32_t Fat = 0;
    std::uint32_t Difat = 0;
};

void WriteHeader(ByteWriter& out, const Sectors& sectors)
{
    out.U32(0xE011CFD0).U32(0xE11AB1A1).Append(Bytes(16)); // signature, class
    out.U16(0x3E).U16(3).U16(0xFFFE);                      // version, byte order
    out.U16(9).U16(6).Append(Bytes(10));                   // the sector sizes as powers of two
    out.U32(sectors.Fat).U32(sectors.Directory()).U32(0).U32(kSmallestStream);
    out.U32(kEndOfChain).U32(0); // no small sectors
    out.U32(sectors.Difat > 0 ? sectors.FirstDifat() : kEndOfChain).U32(sectors.Difat);
    for (std::uint32_t index = 0; index < kFatIdsInHeader; ++index)
        out.U32(sectors.FatId(index));
}

void WriteEntry(ByteWriter& out, std::u16string_view name, EntryType type, std::uint32_t size = 0)
{
    constexpr std::size_t kNameRoom = 32;
    for (std::size_t at = 0; at < kNameRoom; ++at)
        out.U16(at < name.size() ? name[at] : 0);
    out.U16(name.empty() ? 0 : 2 * (name.size() + 1)).U8(type).U8(type != kUnusedEntry);
    out.U32(kNone).U32(kNone).U32(type == kRootEntry ? 1 : kNone); // left, right, child
    out.Append(Bytes(36));                                         // class, state, times
    out.U32(type == kRootEntry ? kEndOfChain : 0).U32(size).U32(0);
}

} // namespace

Bytes MakeCompoundFile(std::u16string_view streamName, Bytes stream)
{
    const Sectors sectors(std::max<std::size_t>(stream.size(), kSmallestStream));
    stream.resize(std::size_t{sectors.Stream} * kSectorSize);

    ByteWriter out;
    WriteHeader(out, sectors);
    out.Append(stream);
    WriteEntry(out, u"Root Entry", kRootEntry);
    WriteEntry(out, streamName, kStreamEntry, stream.size());
    WriteEntry(out, {}, kUnusedEntry);
    WriteEntry(out, {}, kUnusedEntry);

    for (std::uint32_t id = 0; id < sectors.Fat * kIdsPerSector; ++id)
        out.U32(sectors.Next(id));
    for (std::uint32_t difat = 0, index = kFatIdsInHeader; difat < sectors.Difat; ++difat) {
        for (std::uint32_t slot = 0; slot < kFatIdsPerDifatSector; ++slot)
            out.U32(sectors.FatId(index++));
        out.U32(difat + 1 < sectors.Difat ? sectors.FirstDifat() + difat + 1 : kEndOfChain);
    }
    return out.Take();
}

} // namespace tamiq
