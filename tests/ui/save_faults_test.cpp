// Saving a board through the main window when the file system refuses: the user gets
// the error box, and whatever was on disk before keeps every byte. Loading a saved board
// that cannot be loaded: the error box names it and why, and no game starts.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include "game/Game.h"
#include "ui/Main.h"
#include "ui/NewGame.h"
#include "ui/RasterSave.h"

namespace vexa {

namespace {

const QString SaveError = QStringLiteral("Konnte Spielfeld nicht speichern!");

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList FolderContents(const QString& path) {
  return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Answers every modal window that opens with the handler for its kind.
class ModalAnswerer {
public:
  std::function<void(TNewGameForm&)> OnNewGame;
  std::function<void(TRasterSaveForm&)> OnSave;
  std::function<void(QMessageBox&)> OnMessage;

  ModalAnswerer() {
    Timer.setInterval(2);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
    Timer.start();
  }

private:
  QTimer Timer;

  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* newGame = qobject_cast<TNewGameForm*>(modal); newGame && OnNewGame) {
      OnNewGame(*newGame);
    } else if (auto* save = qobject_cast<TRasterSaveForm*>(modal); save && OnSave) {
      OnSave(*save);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && OnMessage) {
      OnMessage(*box);
    } else {
      ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className();
      modal->close();
    }
  }
};

// The file size limit of the process: a write past it fails as on a full disk.
class FileSizeLimit {
public:
  void Set(rlim_t bytes) {
    if (Active) return;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Previous), 0);
    PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = Previous;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Active = true;
  }
  void Lift() {
    if (!Active) return;
    setrlimit(RLIMIT_FSIZE, &Previous);
    std::signal(SIGXFSZ, PreviousHandler);
    Active = false;
  }
  ~FileSizeLimit() { Lift(); }

private:
  bool Active = false;
  rlimit Previous{};
  void (*PreviousHandler)(int) = SIG_DFL;
};

class SaveFaultsTest : public ::testing::Test {
protected:
  QTemporaryDir Scratch;
  QString OldDir;
  TVexaWindows Windows;
  TMainForm* Form = nullptr;
  ModalAnswerer Modals;
  QStringList Messages;

  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    OldDir = QDir::currentPath();
    QDir::setCurrent(Scratch.path());
    CreateVexaWindows(Windows, {"vexa"});
    Form = Windows.MainForm.get();
    Form->show();
    Modals.OnMessage = [this](QMessageBox& box) {
      Messages << box.text();
      EXPECT_EQ(box.icon(), QMessageBox::Critical);
      box.accept();
    };
  }
  void TearDown() override {
    Windows.MainForm.reset();
    QDir::setCurrent(OldDir);
  }

  // A new board of the given size in design mode.
  void DesignBoard(int width, int height) {
    Modals.OnNewGame = [width, height](TNewGameForm& d) {
      d.CCustomField->setChecked(true);
      d.CWidth->setValue(width);
      d.CHeight->setValue(height);
      d.accept();
    };
    Form->MNewClick();
    ASSERT_EQ(Form->Mode, 1);
  }

  // Saves the board under name with the tool button; beforeOk runs just before OK is
  // pressed. Returns the texts of the message boxes that followed.
  QStringList SaveAs(const QString& name, const std::function<void()>& beforeOk = {}) {
    Messages.clear();
    Modals.OnSave = [name, beforeOk](TRasterSaveForm& d) {
      d.CSaveName->setEditText(name);
      if (beforeOk) beforeOk();
      d.BOK->click();
    };
    EXPECT_TRUE(Form->BRasterSave->isVisible());
    Form->BRasterSave->trigger();
    return Messages;
  }
};

TEST_F(SaveFaultsTest, FieldsFolderThatIsAFileIsReportedAndKept) {
  WriteBytes("Fields", "no folder\r\n");
  DesignBoard(6, 5);
  EXPECT_EQ(SaveAs("Brett"), QStringList{SaveError});
  EXPECT_EQ(ReadBytes("Fields"), QByteArray("no folder\r\n"));
  EXPECT_EQ(FolderContents("."), QStringList{"Fields"});
}

TEST_F(SaveFaultsTest, TargetThatIsAFolderIsReportedAndItsContentsKept) {
  QDir().mkpath("Fields/Brett.VEXA");
  WriteBytes("Fields/Brett.VEXA/inside", "kept");
  WriteBytes("Fields/Other.VEXA", "##\r\n");
  DesignBoard(6, 5);
  EXPECT_EQ(SaveAs("Brett"), QStringList{SaveError});
  EXPECT_EQ(ReadBytes("Fields/Brett.VEXA/inside"), QByteArray("kept"));
  EXPECT_EQ(ReadBytes("Fields/Other.VEXA"), QByteArray("##\r\n"));
  EXPECT_EQ(FolderContents("Fields"), (QStringList{"Brett.VEXA", "Other.VEXA"}));
}

// Names that are no plain file name would write outside Fields/ or nowhere.
// An empty or blank name, or one with a control character, cannot be shown in the list.
TEST_F(SaveFaultsTest, NamesThatAreNoFileNameAreReportedAndWriteNothing) {
  DesignBoard(5, 5);
  for (const char* name : {"a/b", "..", ".", "../Entwischt", "a\\b", "", "   ", "a\tb", "Zeile\nZwei", "\x1b[1m"}) {
    EXPECT_EQ(SaveAs(name), QStringList{SaveError}) << name;
  }
  QDirIterator files(".", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
  EXPECT_FALSE(QFile::exists("../Entwischt.VEXA"));
}

TEST_F(SaveFaultsTest, WriteFailingPartWayKeepsTheOldBoardByteForByte) {
  DesignBoard(4, 3);
  ASSERT_TRUE(SaveAs("Brett").isEmpty());
  const QByteArray old = ReadBytes("Fields/Brett.VEXA");
  ASSERT_EQ(old, QByteArray("....\r\n.##.\r\n....\r\n"));

  DesignBoard(12, 12);
  FileSizeLimit limit;
  // The limit holds from OK to the error box, so that only the save itself meets it.
  Modals.OnMessage = [this, &limit](QMessageBox& box) {
    limit.Lift();
    Messages << box.text();
    box.accept();
  };
  EXPECT_EQ(SaveAs("Brett", [&limit] { limit.Set(10); }), QStringList{SaveError});
  limit.Lift();
  EXPECT_EQ(ReadBytes("Fields/Brett.VEXA"), old);
  EXPECT_EQ(FolderContents("Fields"), QStringList{"Brett.VEXA"});

  // Without the limit the same save goes through.
  EXPECT_TRUE(SaveAs("Brett").isEmpty());
  EXPECT_EQ(ReadBytes("Fields/Brett.VEXA"), QByteArray::fromStdString(Game->Raster->FieldText()));
}

TEST_F(SaveFaultsTest, BoardsThatCannotBeLoadedAreReportedAndStartNothing) {
  QDir().mkpath("Fields");
  WriteBytes("Fields/Leer.VEXA", "");
  WriteBytes("Fields/Leerzeile.VEXA", "\r\n####\r\n");
  WriteBytes("Fields/Riesig.VEXA", QByteArray(51, '#') + "\r\n");
  WriteBytes("Fields/Hoch.VEXA", QByteArray("#\r\n").repeated(51));
  WriteBytes("Fields/Null.VEXA", QByteArray("\0##\r\n", 5));
  WriteBytes("Fields/Geloescht.VEXA", "##\r\n");
  const QString prefix = QStringLiteral("Spielfeld „%1“ kann nicht geladen werden: ");
  const std::pair<QString, QString> cases[] = {
      {"Leer", prefix.arg("Leer") + "die Datei enthält keine Zeile."},
      {"Leerzeile", prefix.arg("Leerzeile") + "die erste Zeile ist leer."},
      {"Riesig", prefix.arg("Riesig") + "die erste Zeile ist länger als 50 Felder."},
      {"Hoch", prefix.arg("Hoch") + "die Datei hat mehr als 50 Zeilen."},
      {"Null", prefix.arg("Null") + "die Datei enthält keine Zeile."},
      {"Geloescht", prefix.arg("Geloescht") + "die Datei gibt es nicht."},
      {"", "Es ist kein Spielfeld gewählt."},
  };
  DesignBoard(6, 5);
  for (const auto& [name, message] : cases) {
    Modals.OnNewGame = [name = name](TNewGameForm& d) {
      d.CLoadField->setChecked(true);
      d.CSelectField->setCurrentIndex(d.CSelectField->findText(name));
      if (name == "Geloescht") QFile::remove("Fields/Geloescht.VEXA");  // after the list was shown
      d.accept();
    };
    Messages.clear();
    Form->MNewClick();
    EXPECT_EQ(Messages.join(" | ").toStdString(), message.toStdString());
    EXPECT_EQ(Form->Mode, 1) << name.toStdString();
    EXPECT_EQ(Game->Raster->Width, 6) << name.toStdString();
    EXPECT_EQ(Game->Raster->Height, 5) << name.toStdString();
  }
}

// A small file system of its own for Fields/, where the machine allows mounting one.
class SaveFaultsOnTmpfsTest : public SaveFaultsTest {
protected:
  QString MountPoint;

  void SetUp() override {
    SaveFaultsTest::SetUp();
    MountPoint = Scratch.filePath("Fields");
    ASSERT_TRUE(QDir().mkpath(MountPoint));
    if (mount("tmpfs", MountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=16k,mode=0755") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    Mounted = true;
  }
  void TearDown() override {
    if (Mounted) umount2(MountPoint.toLocal8Bit().constData(), MNT_DETACH);
    SaveFaultsTest::TearDown();
  }
  void RemountReadOnly() {
    ASSERT_EQ(mount(nullptr, MountPoint.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
  }
  // Writes a filler file until the file system has no block left.
  void FillDisk() {
    QFile filler("Fields/filler.bin");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }

private:
  bool Mounted = false;
};

TEST_F(SaveFaultsOnTmpfsTest, FullDiskIsReportedAndTheOldBoardKept) {
  DesignBoard(4, 3);
  ASSERT_TRUE(SaveAs("Brett").isEmpty());
  const QByteArray old = ReadBytes("Fields/Brett.VEXA");
  FillDisk();

  DesignBoard(40, 40);
  EXPECT_EQ(SaveAs("Brett"), QStringList{SaveError});
  EXPECT_EQ(ReadBytes("Fields/Brett.VEXA"), old);
  EXPECT_EQ(FolderContents("Fields"), (QStringList{"Brett.VEXA", "filler.bin"}));

  // Room again: the same save goes through.
  ASSERT_TRUE(QFile::remove("Fields/filler.bin"));
  EXPECT_TRUE(SaveAs("Brett").isEmpty());
  EXPECT_EQ(ReadBytes("Fields/Brett.VEXA"), QByteArray::fromStdString(Game->Raster->FieldText()));
}

TEST_F(SaveFaultsOnTmpfsTest, ReadOnlyFolderIsReportedAndTheOldBoardKept) {
  DesignBoard(4, 3);
  ASSERT_TRUE(SaveAs("Brett").isEmpty());
  const QByteArray old = ReadBytes("Fields/Brett.VEXA");
  RemountReadOnly();

  DesignBoard(6, 6);
  EXPECT_EQ(SaveAs("Brett"), QStringList{SaveError});
  EXPECT_EQ(SaveAs("Neu"), QStringList{SaveError});
  EXPECT_EQ(ReadBytes("Fields/Brett.VEXA"), old);
  EXPECT_EQ(FolderContents("Fields"), QStringList{"Brett.VEXA"});
}

}  // namespace

}  // namespace vexa
