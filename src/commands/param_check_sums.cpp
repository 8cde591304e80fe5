#include "base/number_format.h"
#include "commands/block_readers.h"

#include <numeric>

namespace tamiq {
namespace {

QString Decimals(std::initializer_list<int> sums)
{
    QString text;
    for (const int sum : sums)
        text += QString::asprintf("%03d", sum % 256);
    return text;
}

} // namespace

QString FormatParamCheckSums(const sAnswer& answer)
{
    const PPDataBlock& block = answer.PPBlock;
    const auto sum = [&](std::size_t first, std::size_t last) {
        const ByteView bytes = ByteReader(block.Image).View(first, last - first + 1);
        return std::accumulate(bytes.begin(), bytes.end(), 0);
    };

    if (block.Layout == PPLayout::Block300) {
        const int fourth = answer.Firmware.Is500Family() ? sum(172, 213) : 2 * sum(172, 213) + sum(214, 255);
        return Decimals({sum(72, 91), sum(92, 123), sum(124, 171), fourth});
    }
    if (block.Layout == PPLayout::Block400)
        return Decimals({sum(230, 249), sum(188, 219), sum(220, 229), sum(156, 187)});

    QString text;
    if (IsVektaLayout(block.Layout) && answer.Firmware.In({{900, 990}, 997, 998})) {
        for (const std::uint8_t byte : block.PPCheckBytes)
            text += FormatHex(byte, 2);
    }
    return text;
}

} // namespace tamiq
