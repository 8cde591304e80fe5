#include "sim/image_files.h"

#include "sim/meter/answer_records.h"
#include "sim/meter/fields.h"
#include "sim/meter/flash.h"

#include <QByteArray>
#include <QFile>

#include <nettle/blowfish.h>
#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace tamiq::sim {

namespace {

constexpr std::string_view kFl2Key = "0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF";
constexpr std::string_view kFl1Key = "simulated recorder";
constexpr int kFl1ServiceBlockSize = 96;

Bytes Pages(const Memory& memory, int first, int count)
{
    Bytes bytes;
    bytes.reserve(count * memory.PageSize());
    for (int page = first; page < first + count; ++page)
        Append(bytes, memory.Page(page));
    return bytes;
}

Bytes Md5Text(const Bytes& bytes)
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), bytes.data());
    QByteArray digest(MD5_DIGEST_SIZE, 0);
    md5_digest(&context, MD5_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(digest.data()));
    const QByteArray text = digest.toHex();
    return {text.begin(), text.end()};
}

/// The ciphertext, followed by its enciphered check unit.
Bytes Fl2Block(const twofish_ctx& cipher, Bytes block)
{
    twofish_encrypt(&cipher, block.size(), block.data(), block.data());
    const Bytes digest = Md5Text(block);
    Bytes check = digest;
    Append(check, Bytes(digest.rbegin(), digest.rend()));
    twofish_encrypt(&cipher, check.size(), check.data(), check.data());
    Append(block, check);
    return block;
}

/// Blowfish with little-endian halves, where Nettle takes them big-endian.
Bytes BlowfishEncipher(const blowfish_ctx& cipher, Bytes bytes)
{
    const auto turnWords = [&] {
        for (auto word = bytes.begin(); word != bytes.end(); word += 4)
            std::reverse(word, word + 4);
    };
    turnWords();
    blowfish_encrypt(&cipher, bytes.size(), bytes.data(), bytes.data());
    turnWords();
    return bytes;
}

/// Record 0 names the record that carries the key's length; the following ones carry the key.
Bytes Fl1ExtraBytes(int record)
{
    constexpr int kLengthRecord = 3;
    const int selector = record == 0 ? kLengthRecord : record;
    const int keyIndex = record - kLengthRecord - 1;
    const int keyLength = static_cast<int>(kFl1Key.size());
    Fields extra(8);
    extra.U8(5, selector);
    if (Within(keyIndex, -1, keyLength - 1))
        extra.U8(selector % 2 == 1 ? 3 : 6, keyIndex < 0 ? keyLength : kFl1Key[keyIndex]);
    return extra;
}

Bytes WithMd5(Bytes bytes, const Bytes& tail)
{
    Append(bytes, tail);
    Append(bytes, Md5Text(bytes));
    return bytes;
}

/// Puts the header before a body and the CRC-32 behind it. The header ends with the file's size.
Bytes Fl1File(int version, const Bytes& body)
{
    const int sizeAt = version == 0 ? 4 : 7;
    Fields header(sizeAt + 4);
    Bytes file = header.Text(0, 3, "fl1").U8(3, version).U32(sizeAt, sizeAt + 4 + std::ssize(body) + 4);
    Append(file, body);
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t byte : file) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1) * 0xEDB88320;
    }
    const Bytes trailer = Fields(4).U32(0, ~crc);
    Append(file, trailer);
    return file;
}

} // namespace

Bytes Fl2Image(const Memory& memory)
{
    constexpr int kBlockData = 8448;
    constexpr int kBlockSize = 8514;
    const QByteArray key = QByteArray::fromHex(kFl2Key.data());
    twofish_ctx cipher;
    twofish256_set_key(&cipher, reinterpret_cast<const std::uint8_t*>(key.data()));

    const int pagesPerBlock = kBlockData / memory.PageSize();
    const int blocks = memory.PageCount() / pagesPerBlock;
    const Bytes erasedBlock = Fl2Block(cipher, Bytes(kBlockData, 0xFF));
    Bytes file = Fields(4).U32(0, memory.PageLayout() == Layout::Recorder ? 1 : 2);
    file.reserve(file.size() + blocks * kBlockSize);
    for (int block = 0; block < blocks; ++block) {
        const int first = block * pagesPerBlock;
        if (memory.IsErased(first, pagesPerBlock))
            Append(file, erasedBlock);
        else
            Append(file, Fl2Block(cipher, Pages(memory, first, pagesPerBlock)));
        for (const std::size_t at : {2 * block, 2 * block + 1})
            file.push_back(static_cast<std::uint8_t>(at < kFl2Key.size() ? kFl2Key[at] : at));
    }
    return file;
}

Bytes Fl1Image(const Memory& memory)
{
    constexpr int kRecordData = 1056;
    blowfish_ctx cipher;
    blowfish_set_key(&cipher, kFl1Key.size(), reinterpret_cast<const std::uint8_t*>(kFl1Key.data()));

    const int pagesPerRecord = kRecordData / memory.PageSize();
    const int records = pagesPerRecord == 1 ? 1289 : 512;
    Bytes body;
    for (int record = 0; record < records; ++record) {
        const Bytes pages = Pages(memory, record * pagesPerRecord, pagesPerRecord);
        Append(body, WithMd5(BlowfishEncipher(cipher, pages), Fl1ExtraBytes(record)));
    }
    const Bytes service = memory.Peek(memory.PageCount() - 1, 0, kFl1ServiceBlockSize);
    Append(body, WithMd5(BlowfishEncipher(cipher, service), Bytes(8)));
    return Fl1File(0, body);
}

Bytes Fl1OneHourImage(const Meter& meter)
{
    constexpr int kPayloadSize = 384;
    const Books books = KeepBooks(meter);
    Fields body(kPayloadSize + kFl1ServiceBlockSize);
    body.U8(0, ConnectedMask(meter));
    for (int k = 1; k <= ChannelCount(meter) && !books.Hours.empty(); ++k)
        body.Raw(20 + 64 * (k - 1), HourRecord52(meter, books.Hours.back(), k));
    body.Raw(264, ToCp1251(meter.Plant.left(120)));
    return Fl1File(1, body.Raw(kPayloadSize, ServiceBlock(meter, Layout::Recorder)));
}

Bytes RawDump(const Memory& memory)
{
    return Pages(memory, 0, memory.PageCount());
}

Bytes OptionsFile::Contents() const
{
    blowfish_ctx cipher;
    blowfish_set_key(&cipher, std::strlen(Key.c_str()), reinterpret_cast<const std::uint8_t*>(Key.data()));
    Bytes text(Text.begin(), Text.end());
    text.resize((GroupCount + 7) / 8 * 8);
    text = BlowfishEncipher(cipher, text);

    std::string material(4 * GroupCount, 'm');
    material.at(2) = static_cast<char>(StatedKeyPlace);
    material.at(KeyPlace + 1) = static_cast<char>(StatedKeySize < 0 ? Key.size() : StatedKeySize);
    material.replace(KeyPlace + 2, Key.size(), Key);

    Bytes body;
    for (int group = 0; group < GroupCount; ++group) {
        body.insert(body.end(), material.begin() + 4 * group, material.begin() + 4 * (group + 1));
        body.push_back(text[group]);
    }
    return WithMd5(body, Bytes(LooseBytes));
}

QString SaveFile(const QString& path, const Bytes& contents)
{
    QFile file(path);
    const qint64 size = std::ssize(contents);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(contents.data()), size) != size || !file.flush())
        throw std::runtime_error((path + ": " + file.errorString()).toStdString());
    return path;
}

} // namespace tamiq::sim
