#pragma once

// The real main window in a world of its own, for tests and benchmarks:
//
//     TestWindow window;
//     window.Wiring->Ports[1] = &wire;
//     window.Start({"-rsrepday"});   // or with no arguments, and then
//     window.Click("rbtReadArchieve");
//     window.Click("btStartAction1"); // returns when the run has ended

#include "app/main_form.h"
#include "platform/ini_file.h"
#include "support/fake_clock.h"
#include "support/paths.h"
#include "support/sim_wiring.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace tamiq::test {

/// Notes every box and answers as the test tells it, at once.
class ScriptedDialogs : public Dialogs {
public:
    QStringList Messages; ///< "caption: text"
    QStringList Questions;
    std::vector<FileQuestion> FileQuestions;

    bool Agrees = true;
    std::optional<ChosenFile> File;
    std::optional<QString> Folder;
    /// Plays the user of a modal dialog, and says whether it was accepted.
    std::function<bool(QDialog&)> OnModal = [](QDialog&) { return false; };

    void ShowMessage(MessageIcon, const QString& caption, const QString& text) override
    {
        Messages << caption + ": " + text;
    }

    bool Ask(QuestionKind, const QString&, const QString& text) override
    {
        Questions << text;
        return Agrees;
    }

    std::optional<ChosenFile> ChooseFile(const FileQuestion& question) override
    {
        FileQuestions.push_back(question);
        return File;
    }

    std::optional<QString> ChooseFolder(const QString&) override { return Folder; }
    bool ShowModal(QDialog& dialog) override { return OnModal(dialog); }
};

/// Lets a test act in the middle of a run: whenever the run waits.
class WatchedClock : public FakeClock {
public:
    std::function<void()> OnPause = [] {};

    void Pause(std::chrono::milliseconds duration) override
    {
        FakeClock::Pause(duration);
        OnPause();
    }
};

/// The positions in "Протокол обмена".
enum class Protocol {
    Rtu,
    RtuRegisters,
    Flash,
    Printout,
    File,
    MbTcp,
    MbTcpRegisters,
    TcpDirect,
    TcpDirectRegisters,
    Ascii,
    AsciiRegisters
};

/// Its temporary folder is the program's, the user's configuration folder and the current one.
/// Declare simulated peers before it: the window may talk to them until it is gone.
class TestWindow {
public:
    TestWindow()
    {
        [[maybe_unused]] static const bool styled = (SetUpApplicationLook(), true);
        for (const QString file : {"Morkan.dll", "Tamiq.rtf"})
            QFile::copy(BuildDir() + '/' + file, Path(file));
        QDir::setCurrent(folder_.path());
    }

    TestWindow(const TestWindow&) = delete;
    ~TestWindow() { QDir::setCurrent(formerFolder_); }

    WatchedClock Clock;
    ScriptedDialogs Dialogs;
    std::shared_ptr<SimWiring> Wiring = std::make_shared<SimWiring>(Clock);
    QString TrustedCertificates;
    /// The program has ended itself.
    bool Terminated = false;

    QString Path(const QString& name = {}) const { return folder_.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& content) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }

    /// Before `Start`: `WriteSettings("[Connect]\nConnectType=4\n")`.
    void WriteSettings(const QByteArray& content) const { WriteFile("Tamiq.INI", content); }
    TIniFile Settings() const { return TIniFile(Path("Tamiq.INI")); }

    /// Starts the program anew, and returns after its automatic run. False when it refused to start.
    bool Start(const QStringList& arguments = {})
    {
        form_.reset();
        form_ = std::make_unique<TMainForm>(Environment{.ProgramPath = Path("Tamiq"),
                                                        .Arguments = arguments,
                                                        .ConfigFolder = folder_.path(),
                                                        .Password = "1234", // the simulated meter's
                                                        .Clock = Clock,
                                                        .Dialogs = Dialogs,
                                                        .Wiring = Wiring,
                                                        .Terminate = [this] { Terminated = true; },
                                                        .TrustedCertificates = TrustedCertificates});
        if (!form_->FormCreate())
            return false;
        form_->show();
        form_->StartUpTimerTimer();
        return true;
    }

    TMainForm& Form() { return *form_; }
    MainPages& Ui() { return form_->Bench().Ui; }
    WindowState& State() { return form_->Bench().State; }

    template <typename Control = QWidget>
    Control& Find(const QString& name)
    {
        auto* const control = dynamic_cast<Control*>(form_->findChild<QObject*>(name));
        if (!control)
            throw std::logic_error("no such control: " + name.toStdString());
        return *control;
    }

    /// Like a user's, the click does nothing to a disabled button.
    void Click(const QString& button) { Find<QAbstractButton>(button).click(); }
    void Choose(Protocol protocol) { Ui().Connect->rgConnectType->Item(static_cast<int>(protocol))->click(); }

    void ChooseImage(const QString& path)
    {
        Choose(Protocol::File);
        Ui().Connect->txNewBinFile->setText(path);
    }

    void PressServiceChord()
    {
        QKeyEvent chord(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::sendEvent(Ui().Connect->txPPNumber, &chord);
    }

    WorkPage FrontPage() { return Ui().AOPAll->ActivePage(); }

private:
    QString formerFolder_ = QDir::currentPath();
    QTemporaryDir folder_;
    std::unique_ptr<TMainForm> form_;
};

} // namespace tamiq::test
