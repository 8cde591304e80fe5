// Writes the sample meter as an FL2 image, or plays it on a line, to try the program on.

#include "sim/image_files.h"
#include "sim/recorder.h"
#include "sim/sample_meter.h"
#include "sim/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>

namespace {

using namespace tamiq::sim;

struct Line {
    Server::Medium Medium;
    Protocol Framing;
};

const std::map<QString, Line> kLines = {{"rtu", {Server::Medium::PseudoTerminal, Protocol::Rtu}},
                                        {"ascii", {Server::Medium::PseudoTerminal, Protocol::Ascii}},
                                        {"mbtcp", {Server::Medium::Loopback, Protocol::MbTcp}},
                                        {"direct", {Server::Medium::Loopback, Protocol::Rtu}}};

/// Lasts until the process is stopped.
int Serve(const Meter& meter, const Line& line)
{
    Recorder recorder(meter);
    Wire wire(recorder, line.Framing);
    const Server server(wire, line.Medium);
    const bool terminal = line.Medium == Server::Medium::PseudoTerminal;
    std::cout << qPrintable(terminal ? server.Device() : QString("127.0.0.1:%1").arg(server.Port()))
              << std::endl;
    std::cerr << "Address " << int{meter.Address} << ", password " << std::hex << meter.Password
              << ". Ctrl+C stops it.\n";
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
try {
    const QCoreApplication application(argc, argv);
    const QCommandLineOption firmware("firmware", "The recorder's firmware, such as 450, 750 or 987.",
                                      "number", "850");
    const QCommandLineOption card("card", "Write a flash card's image, not a recorder's.");
    const QCommandLineOption serve(
        "serve",
        "Answer on a pseudo-terminal (rtu, ascii) or a loopback port (mbtcp, direct), and print its address.",
        "line");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A simulated gas meter, at work from 01.12.2023 to 02.04.2024 11:35. Its daily archive holds the days\n"
        "from 01.12.2023 to 01.04.2024, and its hourly archive the hours from 24.12.2023 12:00 to 02.04.2024 11:00.");
    parser.addHelpOption();
    parser.addOptions({firmware, card, serve});
    parser.addPositionalArgument("file", "The FL2 image to write.", "[file]");
    parser.process(application);

    const int number = parser.value(firmware).toInt();
    if (number < 300 || number > 999) {
        std::cerr << "There is no recorder with firmware " << qPrintable(parser.value(firmware))
                  << " to play: give a number from 300 to 999.\n";
        return EXIT_FAILURE;
    }
    const QStringList files = parser.positionalArguments();
    const bool serves = parser.isSet(serve);
    if (files.size() > 1 || (serves ? !kLines.contains(parser.value(serve)) : files.empty()))
        parser.showHelp(EXIT_FAILURE);

    const Meter meter = SampleMeter(number);
    if (!files.empty())
        SaveFile(files.front(),
                 Fl2Image(MemoryOf(meter, parser.isSet(card) ? Layout::Card : Layout::Recorder)));
    return serves ? Serve(meter, kLines.at(parser.value(serve))) : EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
