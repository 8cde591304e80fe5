// A tool of the build: write_digests <library> <source file to write>

#include "morkan/released_digests.h"

#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    std::ifstream library(argv[1], std::ios::binary);
    const tamiq::Bytes bytes(std::istreambuf_iterator<char>(library), {});
    if (bytes.empty())
        return 1;

    const tamiq::ObscuredDigests digests = tamiq::ObscuredDigestsOf(bytes);
    std::ofstream source(argv[2]);
    source << "#include \"morkan/released_digests.h\"\n"
           << "const tamiq::ObscuredDigests tamiq::kReleasedDigests{{";
    for (const int byte : digests.Md5)
        source << byte << ", ";
    source << "}, " << digests.Crc << "u};\n";
    return source.flush() ? 0 : 1;
}
