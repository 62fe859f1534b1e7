/*
 * Puts two store edits, and optionally two date pickers, on a host dialog's panel and looks after
 * their keys and checks. The host calls Inicia once the window is shown, then DescricoesF2,
 * LojasPreenchidas and DatasEmOrdem before it uses the range. The three are separate because an
 * empty store passes DescricoesF2 and only LojasPreenchidas refuses it. The event filter watches
 * the host as well as the edits, so that closing the window suspends the store checks.
 */
#include "maintenance/FiltroLojasPeriodo.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The controls are children of the panel while this object is a child of the dialog, so the host
// has nothing to delete.
TFiltroLojasPeriodo::TFiltroLojasPeriodo(QDialog* janela, QWidget* painel, int x, int y, bool comDatas)
    : QObject(janela), janela_(janela)
{
    janela->installEventFilter(this);
    const auto rotulo = [painel](const QString& texto, int rx, int ry, int largura) {
        auto* l = new QLabel(texto, painel);
        l->setGeometry(rx, ry, largura, 16);
        return l;
    };
    // The last three parameters are references to the member pointers, so one lambda creates and
    // stores the controls of either store.
    const auto loja = [&](const char* nome, const char* botao, const char* nomeRotulo, const QString& legenda, int ly,
                          QLineEdit*& edit, QPushButton*& btn, QLabel*& lbl) {
        rotulo(legenda, x, ly, 120);
        edit = new QLineEdit(painel);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setMaxLength(3);
        edit->setGeometry(x, ly + 18, 60, 24);
        btn = new QPushButton(QStringLiteral("..."), painel);
        btn->setObjectName(QString::fromLatin1(botao));
        btn->setGeometry(x + 64, ly + 18, 26, 24);
        btn->setAutoDefault(false);
        btn->setFocusPolicy(Qt::NoFocus);
        lbl = new QLabel(painel);
        lbl->setObjectName(QString::fromLatin1(nomeRotulo));
        lbl->setGeometry(x + 96, ly + 22, 260, 16);
        edit->installEventFilter(this);
        ForcaMaiusculas(edit);
    };
    loja("Edt_LocIni", "BtnLocal1", "LblLocal1", QStringLiteral("Empresa Inicial"), y, Edt_LocIni, BtnLocal1, LblLocal1);
    loja("Edt_LocFim", "BtnLocal2", "LblLocal2", QStringLiteral("Empresa Final"), y + 50, Edt_LocFim, BtnLocal2, LblLocal2);
    connect(BtnLocal1, &QPushButton::clicked, this, [this] { BtnLocalClick(Edt_LocIni); });
    connect(BtnLocal2, &QPushButton::clicked, this, [this] { BtnLocalClick(Edt_LocFim); });
    // Without dates Data1 and data2 stay null, and whatever reads them has to allow for that.
    if (comDatas) {
        rotulo(QStringLiteral("Data Inicial"), x + 380, y, 120);
        rotulo(QStringLiteral("Data Final"), x + 380, y + 50, 120);
        for (QDateEdit** d : {&Data1, &data2}) {
            *d = new QDateEdit(QDate::currentDate(), painel);
            (*d)->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            (*d)->setCalendarPopup(true);
            (*d)->installEventFilter(this);
        }
        Data1->setObjectName(QStringLiteral("Data1"));
        Data1->setGeometry(x + 380, y + 18, 120, 24);
        data2->setObjectName(QStringLiteral("data2"));
        data2->setGeometry(x + 380, y + 68, 120, 24);
    }
}

QString TFiltroLojasPeriodo::LojaInicial() const { return Edt_LocIni->text().trimmed(); }
QString TFiltroLojasPeriodo::LojaFinal() const { return Edt_LocFim->text().trimmed(); }
// Without pickers both dates are null dates, which compare equal, so DatasEmOrdem then returns
// true.
QDate TFiltroLojasPeriodo::DataInicial() const { return Data1 ? Data1->date() : QDate(); }
QDate TFiltroLojasPeriodo::DataFinal() const { return data2 ? data2->date() : QDate(); }

// Setting text raises no focus event, so the names are looked up explicitly. The focus comes last
// and ends on the first store whatever the lookups did.
void TFiltroLojasPeriodo::Inicia()
{
    const QString atual = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    Edt_LocIni->setText(atual);
    Edt_LocFim->setText(atual);
    DescricoesF2();
    Edt_LocIni->setFocus();
}

bool TFiltroLojasPeriodo::DescricoesF2(QLineEdit* edit)
{
    // Any edit other than Edt_LocIni writes to the second label, so only the two store edits may
    // be passed.
    QLabel* rotulo = edit == Edt_LocIni ? LblLocal1 : LblLocal2;
    const QString codigo = edit->text().trimmed();
    if (codigo.isEmpty()) {
        rotulo->clear();
        return true;
    }
    const QVariantMap loja = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select CDLOJA, FANTASIA from LOJA where CDLOJA = :CDLOJA"),
                                        {{QStringLiteral("CDLOJA"), codigo}});
    if (!loja.isEmpty()) {
        rotulo->setText(loja.value(QStringLiteral("FANTASIA")).toString());
        return true;
    }
    // Cleared before the message, so that the name of the previous store does not stand beside an
    // unknown code.
    rotulo->clear();
    QApplication::beep();
    AvisoUsuario(QStringLiteral("A empresa não foi cadastrada."), QStringLiteral("OK"), QStringLiteral("I"));
    edit->setFocus();
    return false;
}

bool TFiltroLojasPeriodo::DescricoesF2()
{
    // The && stops at the first refusal: with both codes unknown the user gets one message and the
    // focus stays on the first edit.
    return DescricoesF2(Edt_LocIni) && DescricoesF2(Edt_LocFim);
}

bool TFiltroLojasPeriodo::LojasPreenchidas()
{
    for (QLineEdit* e : {Edt_LocIni, Edt_LocFim})
        if (e->text().trimmed().isEmpty()) {
            AvisoUsuario(QStringLiteral("Os campos local inicial e local final são obrigatórios."), QStringLiteral("OK"), QStringLiteral("I"));
            e->setFocus();
            return false;
        }
    return true;
}

bool TFiltroLojasPeriodo::DatasEmOrdem()
{
    // Equal dates are in order: 10/03 to 10/03 is a period of one day.
    if (DataFinal() >= DataInicial())
        return true;
    AvisoUsuario(QStringLiteral("A data inicial está maior que a data final."), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

void TFiltroLojasPeriodo::BtnLocalClick(QLineEdit* edit)
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Local;
    busca.tabela = QStringLiteral("LOJA");
    busca.sql = QStringLiteral("select * from LOJA");
    busca.colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Código"), 64},
                     {QStringLiteral("FANTASIA"), QStringLiteral("Nome Fantasia"), 820}};
    busca.chave = QStringLiteral("cdLoja");
    busca.descricao = QStringLiteral("Fantasia");
    busca.titulo = QStringLiteral("Local");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em empresas");
    protegido([&] {
        // The query is shared, so it is closed and given this lookup's SQL each time, whatever it
        // held before.
        DmQuiroval->Qr_Local->close();
        DmQuiroval->Qr_Local->setSql(busca.sql);
        AbreBusca(busca, edit, edit == Edt_LocIni ? LblLocal1 : LblLocal2);
    });
    edit->setFocus();
}

bool TFiltroLojasPeriodo::eventFilter(QObject* watched, QEvent* event)
{
    // Only the closing of the host matters here. It is noted before the dialog handles the event,
    // thus before hiding moves the focus, and false lets the event go on.
    if (watched == janela_) {
        if (event->type() == QEvent::Close)
            fechando_ = true;
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool loja = edit && (edit == Edt_LocIni || edit == Edt_LocFim);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter is Tab here.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // sendEvent delivers at once, so the event can live on the stack. The Tab passes
            // through this filter again, matches neither Enter nor F2, and the widget then moves
            // the focus; the original Enter is consumed so that it presses no default button.
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
        // The lookup buttons take no focus, so F2 is the way to the lookup from the keyboard.
        if (loja && k->key() == Qt::Key_F2) {
            BtnLocalClick(edit);
            return true;
        }
        // Only the date pickers get the numeric restriction; store codes may hold letters.
        if (!loja && RecusaTeclaNumerica(watched, k, true))
            return true;
    } else if (loja && janela_->isVisible() && !conferindo_ && !fechando_ &&
               (event->type() == QEvent::FocusOut || (event->type() == QEvent::FocusIn && edit == Edt_LocIni))) {
        // A message box takes the focus too: the check does not run again for that.
        conferindo_ = true;
        // A refusal puts the focus back on the edit, and for Edt_LocIni that FocusIn would itself
        // start a check; the flag keeps the two from calling each other.
        DescricoesF2(edit);
        conferindo_ = false;
    }
    return QObject::eventFilter(watched, event);
}
