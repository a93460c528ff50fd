// render-forms: draws the main window, the login dialog of both markets, the
// agreement, the message dialog and the four pages of the first-run wizard
// into PNGs, for review.
//
//   render-forms OUTDIR
//
// Runs on a throwaway settings store (no wizard, no login: every modal
// dialog is cancelled) and never connects. Exit status 0 when every picture
// was written, 1 on a file error and 2 on a usage error.
#include "frame/AP_Install.h"
#include "frame/Contract.h"
#include "frame/MainAP.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/UserLanguage.h"
#include "store/Common.h"
#include "store/Register.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Nothing waits for a person: message boxes are answered OK, dialogs cancelled.
class CancelEverything : public ModalAnswerer {
public:
    int AnswerMessage(const MessageBoxRequest&) override { return mrOk; }
    int AnswerModal(QDialog*) override { return mrCancel; }
};

class Pictures {
public:
    explicit Pictures(QString folder) : folder_(std::move(folder)) {}
    void Save(QWidget& widget, const char* name)
    {
        const QString path = folder_ + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
        if (!widget.grab().toImage().save(path, "PNG")) {
            std::fprintf(stderr, "render-forms: cannot write %s\n", path.toLocal8Bit().constData());
            failed_ = true;
        }
    }
    bool Failed() const { return failed_; }

private:
    QString folder_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render-forms OUTDIR\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "render-forms: cannot make %s\n", argv[1]);
        return 1;
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv("OSTRAND_CONFIG_DIR", (root.path() + QStringLiteral("/config")).toUtf8());
    const QString data = root.path() + QStringLiteral("/data");
    QDir().mkpath(data);
    {
        C_REGISTER program(REG_KEY_PROGRAM);
        program.WriteString("WorkDir", data.toUtf8().constData());
    }
    SetUserLanguageSource([] { return LANG_ID_ZH_TW; });
    SetMonitorSource([] { return QVector<QRect>{QRect(0, 0, 1280, 1024)}; });
    CancelEverything answers;
    SetModalAnswerer(&answers);
    Pictures pictures(out);
    {
        TFormMainAP main({});
        main.show();
        main.ui.StatusPanel0->setText(QString::fromUtf8("網路連結中..."));
        main.ui.StatusPanel1->SetProgress(30, 100);
        // As the login shows it while the first lists load.
        QFont font = main.ui.PanelStartMsg->font();
        font.setPointSize(13);
        main.ui.PanelStartMsg->setFont(font);
        main.ui.PanelStartMsg->move((main.ui.MdiArea->width() - 225) / 2, (main.ui.MdiArea->height() - 73) / 2);
        main.ui.PanelStartMsg->show();
        pictures.Save(main, "main-window-start");
        main.close();
    }
    {
        TPasswordDlg login;
        login.show();
        pictures.Save(login, "login-taiwan");
    }
    {
        ModeFlags.ChinaMarket = 1;
        TPasswordDlg login;
        login.show();
        pictures.Save(login, "login-china");
        ModeFlags.ChinaMarket = 0;
    }
    {
        TOKBottomDlgContract contract;
        contract.show();
        pictures.Save(contract, "agreement-taiwan");
    }
    {
        TOKBottomDlgShowMsg message;
        message.Clear();
        message.ShowLine(QString::fromUtf8("目前網頁上已有更新版(1.18),請至'主功能'選單內選擇'程式更新換版'"));
        message.show();
        pictures.Save(message, "message-line");
        message.hide();
        message.QuestionMode = 1;
        message.Clear();
        message.ShowText(QString::fromUtf8("目前發現有 2 個螢幕可供使用\n"));
        message.ShowText(QString::fromUtf8("請以下列步驟操作:"));
        message.show();
        pictures.Save(message, "message-question");
    }
    {
        TFormInstall wizard;
        wizard.show();
        pictures.Save(wizard, "wizard-page1");
        wizard.ui.ButtonNext->click();
        pictures.Save(wizard, "wizard-page2");
        wizard.ui.EditDirectory->setText(root.path());
        wizard.ui.ButtonNext->click();
        pictures.Save(wizard, "wizard-page3");
        wizard.ui.ButtonNext->click();
        pictures.Save(wizard, "wizard-page4");
    }
    SetModalAnswerer(nullptr);
    return pictures.Failed() ? 1 : 0;
}
