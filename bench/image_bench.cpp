#include "flash/media/fl_file.h"
#include "sim/image_files.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <array>
#include <chrono>
#include <random>

namespace tamiq {
namespace {

/// Every page differs, so that the ciphers' table look-ups are not all alike.
sim::Memory FullMemory()
{
    sim::Memory memory(7);
    std::mt19937 random;
    Bytes bytes(memory.PageSize());
    for (int page = 0; page < memory.PageCount() - 1; ++page) {
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        memory.Poke(page, 0, bytes);
    }
    memory.Poke(memory.PageCount() - 1, 0, Bytes(memory.PageSize()));
    return memory;
}

bool ReadAllPages(const QString& path)
{
    FlFileContext context{.FileName = path};
    FlFileResult result;
    _fl_CheckCorrectFile(context, result);
    for (int page = 0; page < result.PageCount && result.ErrorCode == ErrorCode::Ok; ++page)
        _fl2_ReadWholeFlashPage(context, result, page);
    return result.ErrorCode == ErrorCode::Ok;
}

void DecipherAndHashWithNettle(const Bytes& file)
{
    constexpr std::size_t kHeaderSize = 4;
    constexpr std::size_t kBlockSize = 8514;
    std::array<std::uint8_t, 8448> plain;
    std::array<std::uint8_t, MD5_DIGEST_SIZE> digest;

    twofish_ctx key;
    twofish256_set_key(&key, file.data());
    for (std::size_t at = kHeaderSize; at < file.size(); at += kBlockSize) {
        md5_ctx hash;
        md5_init(&hash);
        md5_update(&hash, plain.size(), &file[at]);
        md5_digest(&hash, digest.size(), digest.data());
        twofish_decrypt(&key, plain.size(), plain.data(), &file[at]);
    }
}

/// Opens an image of 8192 pages and reads them all. "vs_nettle" should stay below 1.5.
void ReadFl2Image(benchmark::State& state)
{
    const QTemporaryDir folder;
    const Bytes file = sim::Fl2Image(FullMemory());
    const QString path = sim::SaveFile(folder.filePath("full.fl2"), file);

    using Timer = std::chrono::steady_clock;
    std::chrono::duration<double> ours{};
    std::chrono::duration<double> nettle{};
    for (auto _ : state) {
        const auto start = Timer::now();
        if (!ReadAllPages(path))
            state.SkipWithError("the image does not read");
        const auto middle = Timer::now();
        DecipherAndHashWithNettle(file);
        nettle += Timer::now() - middle;
        ours += middle - start;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["vs_nettle"] = ours / nettle;
}
BENCHMARK(ReadFl2Image)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamiq
