#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace tamiq {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Raised by a read beyond a buffer's end. `Guarded` turns it into an error code.
class ShortBuffer : public std::out_of_range {
public:
    ShortBuffer() : std::out_of_range("read beyond the end of a buffer") {}
};

/// Reads fields at fixed offsets and cannot leave its buffer. Little-endian unless the name ends in Be.
class ByteReader {
public:
    ByteReader() = default;

    template <std::convertible_to<ByteView> Buffer>
    ByteReader(const Buffer& bytes) : bytes_(bytes)
    {
    }

    std::size_t Size() const { return bytes_.size(); }
    ByteView View() const { return bytes_; }

    ByteView View(std::size_t at, std::size_t count) const
    {
        if (at > bytes_.size() || count > bytes_.size() - at)
            throw ShortBuffer();
        return bytes_.subspan(at, count);
    }

    ByteReader Slice(std::size_t at, std::size_t count) const { return View(at, count); }
    ByteReader From(std::size_t at) const { return View(at, bytes_.size() - at); }

    std::uint8_t U8(std::size_t at) const { return View(at, 1)[0]; }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(Little(at, 2)); }
    std::uint32_t U24(std::size_t at) const { return Little(at, 3); }
    std::uint32_t U32(std::size_t at) const { return Little(at, 4); }
    std::int8_t I8(std::size_t at) const { return static_cast<std::int8_t>(U8(at)); }
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
    std::uint16_t U16Be(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) << 8 | U8(at + 1)); }

    /// The recorder's three-byte float.
    float F24(std::size_t at) const;
    /// A byte of packed BCD as a number.
    std::uint8_t Bcd(std::size_t at) const;

private:
    std::uint32_t Little(std::size_t at, std::size_t width) const
    {
        const ByteView field = View(at, width);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t{field[i]} << (8 * i);
        return value;
    }

    ByteView bytes_;
};

/// Appends fields to a buffer. Each takes the low bits of its value. Little-endian unless the name ends in
/// Be.
class ByteWriter {
public:
    ByteWriter& U8(std::uint32_t value);
    ByteWriter& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
    ByteWriter& U16Be(std::uint32_t value) { return U8(value >> 8).U8(value); }
    ByteWriter& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
    ByteWriter& F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }
    ByteWriter& Append(ByteView bytes);

    ByteView View() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

/// Copies `source` into `target` at an offset; raises `ShortBuffer` when it does not fit.
void CopyBytes(ByteView source, std::span<std::uint8_t> target, std::size_t at = 0);

} // namespace tamiq
