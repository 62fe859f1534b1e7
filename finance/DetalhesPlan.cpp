/*
 * Builds the chart-account dialog, checks and normalises its code, and turns its controls into
 * column values and back. Preenche() loads a row into the controls and Valores() reads them back,
 * with radio choices kept as item indexes or as "S"/"N". The typed code drives the rest: leaving
 * it queues Edt_CodigoExit(), which normalises it, looks for a duplicate on inclusion and selects
 * the level, and RgCabecalhoClick() puts that level back after a click. Duplicidade() normalises
 * and checks again for the save, and Valores() relies on its checks. The database key is codigo(),
 * the digits without the mask.
 */
#include "finance/DetalhesPlan.h"

#include "core/ErroAplicacao.h"
#include "core/DTMQUIROVAL.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "db/BrLocale.h"
#include "core/MontaTela.h"
#include "registers/DetalhesCadastro.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TFrm_DetalhesPlan* Frm_DetalhesPlan = nullptr;

namespace {

// The position in this list is the level itself: NivelDoPlano() results index it, and CABECALHO
// stores it as a digit. Reordering the items would change the meaning of rows already saved.
const QStringList kNiveisPlano = {QStringLiteral("Cabeçalho"), QStringLiteral("Sub Cabeçalho"), QStringLiteral("Conta"),
                                  QStringLiteral("Sub Conta")};
// RELATORIO stores the position in this list, so "0" is the first report and "2" the third; new
// items belong at the end.
const QStringList kRelatoriosPlano = {QStringLiteral("DGR - Demonstrativo Gerencial de Resultados"),
                                      QStringLiteral("Fluxo de Caixa"), QStringLiteral("DGR e Fluxo de Caixa")};

// "S" for the first item ("Sim"), "N" for the second, none otherwise.
QVariant SimNaoDoPlano(const TRadioGroup* grupo)
{
    switch (grupo->ItemIndex()) {
    case 0: return QStringLiteral("S");
    case 1: return QStringLiteral("N");
    // With nothing chosen the column is written as null, which IndiceSimNaoDoPlano() shows again
    // as no selection.
    default: return QVariant();
    }
}

int IndiceSimNaoDoPlano(const QString& valor)
{
    return valor == QLatin1String("S") ? 0 : valor == QLatin1String("N") ? 1 : -1;
}

// A digit "0".."n" of a stored choice as the item's index; -1 for anything else.
int IndiceDigitoDoPlano(const QString& valor, int itens)
{
    // The upper bound is exclusive: with 4 items "3" gives 3, while with 3 items the same "3"
    // gives -1. Empty or non-numeric text fails the conversion and also gives -1, leaving the
    // group unselected.
    bool ok = false;
    const int i = valor.trimmed().toInt(&ok);
    return ok && i >= 0 && i < itens ? i : -1;
}

} // namespace

TFrm_DetalhesPlan::TFrm_DetalhesPlan(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesPlan"));
    auto* legenda = new QLabel(QStringLiteral("Código"), this);
    legenda->setGeometry(16, 12, 120, 16);
    Edt_Codigo = new QLineEdit(this);
    Edt_Codigo->setObjectName(QStringLiteral("Edt_Codigo"));
    Edt_Codigo->setGeometry(16, 28, 120, 21);
    Edt_Codigo->setInputMask(kMascaraPlano);
    new TFiltroTeclasNumero(Edt_Codigo, false);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Nome"), 56, 340, 40);
    auto* rotuloPerc = new QLabel(QStringLiteral("Percentual a aplicar"), this);
    rotuloPerc->setGeometry(372, 56, 130, 16);
    Edt_Percentual = new QLineEdit(this);
    Edt_Percentual->setObjectName(QStringLiteral("Edt_Percentual"));
    Edt_Percentual->setGeometry(372, 72, 100, 21);
    Edt_Percentual->setAlignment(Qt::AlignRight);
    new TFiltroTeclasNumero(Edt_Percentual, true);

    RgCabecalho = new TRadioGroup(QStringLiteral("Sair no relatório  como"), kNiveisPlano, this);
    RgCabecalho->setObjectName(QStringLiteral("RgCabecalho"));
    RgCabecalho->setGeometry(16, 104, 300, 64);
    // Items fill row by row: item 3 has column 3 % 2 = 1 and row 3 / 2 = 1, so it sits at (150,
    // 38).
    for (int i = 0; i < kNiveisPlano.size(); ++i)   // two columns
        RgCabecalho->Item(i)->setGeometry(10 + (i % 2) * 140, 18 + (i / 2) * 20, 130, 18);
    RgLancamento = new TRadioGroup(QStringLiteral("Relatório"), kRelatoriosPlano, this);
    RgLancamento->setObjectName(QStringLiteral("RgLancamento"));
    RgLancamento->setGeometry(16, 176, 456, 84);
    for (int i = 0; i < kRelatoriosPlano.size(); ++i)
        RgLancamento->Item(i)->setGeometry(10, 18 + i * 20, 420, 18);
    RgSomatorio = new TRadioGroup(QStringLiteral("Esta conta corresponde ao somatório de outras contas ?"),
                                  {QStringLiteral("Sim"), QStringLiteral("Não")}, this);
    RgSomatorio->setObjectName(QStringLiteral("RgSomatorio"));
    RgSomatorio->setGeometry(16, 268, 456, 64);
    RgReceita = new TRadioGroup(QStringLiteral("Esta conta é uma receita ? (Filtro para o contas a receber)"),
                                {QStringLiteral("Sim"), QStringLiteral("Não")}, this);
    RgReceita->setObjectName(QStringLiteral("RgReceita"));
    RgReceita->setGeometry(16, 340, 456, 64);
    TFrame21->setGeometry(0, 416, 611, 49);
    resize(611, 465);

    // The level buttons and the two of RgSomatorio share one handler, so a click on either group
    // puts the level back in line with the code.
    for (int i = 0; i < kNiveisPlano.size(); ++i)
        connect(RgCabecalho->Item(i), &QRadioButton::clicked, this, &TFrm_DetalhesPlan::RgCabecalhoClick);
    for (int i = 0; i < 2; ++i)
        connect(RgSomatorio->Item(i), &QRadioButton::clicked, this, &TFrm_DetalhesPlan::RgCabecalhoClick);
    // Only "Não" is connected, since only giving up the revenue mark has to be checked against the
    // receivables.
    connect(RgReceita->Item(1), &QRadioButton::clicked, this, &TFrm_DetalhesPlan::RgReceitaClick);

    Tabela = QStringLiteral("PLANODECONTAS");
    CampoChave = QStringLiteral("CDPLAN");
    // The key is the code the user types, and Valores() supplies it as CDPLAN.
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CDPLAN")}, {Edt_Nome, QStringLiteral("DESCRPLAN")}};
    SetaAcimaVolta = true;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_PlanoDeContas;

    // What an inclusion starts with.
    RgCabecalho->setItemIndex(2);
    // RgLancamento and RgSomatorio start with no selection here. Duplicidade() insists on a choice
    // for the first; the second may stay empty and is then saved as null.
    RgReceita->setItemIndex(1);
    Edt_Percentual->setText(QStringLiteral("0,00"));
}

TFrm_DetalhesPlan::~TFrm_DetalhesPlan()
{
    // The global is cleared only while it still points to this dialog, so destroying an older
    // instance does not drop the pointer to a newer one.
    if (Frm_DetalhesPlan == this)
        Frm_DetalhesPlan = nullptr;
}

QString TFrm_DetalhesPlan::codigo() const
{
    return DigitosDoPlano(Edt_Codigo->displayText());
}

void TFrm_DetalhesPlan::Preenche(const DataSet& plano)
{
    Edt_Codigo->setText(FormataPlano(plano.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed()));
    Edt_Nome->setText(plano.fieldByName(QStringLiteral("DESCRPLAN")).asString());
    const Field& perc = plano.fieldByName(QStringLiteral("PERCENTUAL"));
    // A null percentage appears as empty text instead of "0,00", and Valores() maps empty text
    // back to null, so the two stay distinct.
    Edt_Percentual->setText(perc.isNull() ? QString() : br::formatFloat(QStringLiteral(",0.00"), perc.asFloat()));
    RgCabecalho->setItemIndex(IndiceDigitoDoPlano(plano.fieldByName(QStringLiteral("CABECALHO")).asString(), 4));
    RgLancamento->setItemIndex(IndiceDigitoDoPlano(plano.fieldByName(QStringLiteral("RELATORIO")).asString(), 3));
    RgSomatorio->setItemIndex(IndiceSimNaoDoPlano(plano.fieldByName(QStringLiteral("SOMATORIO")).asString().trimmed()));
    RgReceita->setItemIndex(IndiceSimNaoDoPlano(plano.fieldByName(QStringLiteral("RECEITA")).asString().trimmed()));
}

bool TFrm_DetalhesPlan::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_Codigo && event->type() == QEvent::FocusOut) {
        // The exit handler is queued so that the focus change finishes first: it may open a
        // message box or move the focus itself, and it needs to see where the focus ended up.
        if (SaidaDoUsuario(event))
            QMetaObject::invokeMethod(this, [this] { Edt_CodigoExit(); }, Qt::QueuedConnection);
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

void TFrm_DetalhesPlan::Edt_CodigoExit()
{
    // Run after the focus left; the user may be back in the code already.
    if (codigo().isEmpty() || !isVisible() || saindoDoCodigo_ || Edt_Codigo->hasFocus())
        return;
    // A first group left blank has no value to normalise; the save refuses such a code.
    if (GruposDoPlano(Edt_Codigo->displayText()).grupo[0].isEmpty())
        return;
    // Normalised before the lookup, so that the key searched is the one that would be saved.
    Edt_Codigo->setText(FormataPlano(ZerosNoPlano(Edt_Codigo->displayText())));
    bool existe = false;
    protegido([&] {
        // Inclusao() comes first because an existing account being altered would find its own row
        // and be reported as a duplicate.
        existe = Inclusao() && Existe(Tabela, QStringLiteral("CDPLAN = :CDPLAN"), {{QStringLiteral("CDPLAN"), codigo()}});
    });
    if (existe) {
        QApplication::beep();
        // The message box runs its own event loop and moves the focus, so another queued exit
        // could arrive while it is open; the flag makes that one return at once instead of
        // stacking a second notice.
        saindoDoCodigo_ = true;
        AvisoUsuario(QStringLiteral("O código já foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        saindoDoCodigo_ = false;
        Edt_Codigo->setFocus();
        return;
    }
    // The level follows the code where the clerk sees it: a box here would take the keys the
    // clerk goes on typing into the next field.
    RgCabecalho->setItemIndex(NivelDoPlano(Edt_Codigo->displayText()));
}

void TFrm_DetalhesPlan::RgCabecalhoClick()
{
    const int nivel = NivelDoPlano(Edt_Codigo->displayText());
    // The choice is read before the group is reset, otherwise the comparison below could never
    // differ. If the code gives level 2 and the user clicks "Sub Conta" (3), the group returns to
    // 2 and the notice names "Conta". A negative level gives no notice, which also keeps it from
    // indexing kNiveisPlano.
    const int escolhido = RgCabecalho->ItemIndex();
    RgCabecalho->setItemIndex(nivel);
    if (nivel >= 0 && escolhido >= 0 && escolhido != nivel)
        AvisoUsuario(QStringLiteral("Código interpretado como ") + kNiveisPlano[nivel] + QStringLiteral("."),
                     QStringLiteral("OK"), QStringLiteral("I"));
}

void TFrm_DetalhesPlan::RgReceitaClick()
{
    if (RgReceita->ItemIndex() != 1)
        return;
    bool usado = false;
    protegido([&] {
        // Looks for any receivable entry that uses this account; one is enough to keep it as a
        // revenue.
        usado = Existe(QStringLiteral("CONTASARECEBER"), QStringLiteral("CDPLAN = :CDPLAN"),
                       {{QStringLiteral("CDPLAN"), codigo()}});
    });
    if (!usado)
        return;
    AvisoUsuario(QStringLiteral("Este plano de contas está num lançamento no contas a receber e não pode ser alterado. "),
                 QStringLiteral("OK"), QStringLiteral("I"));
    // Back to "Sim", undoing the click that brought the user here.
    RgReceita->setItemIndex(0);
    RgSomatorio->setFocus();
}

QString TFrm_DetalhesPlan::Duplicidade()
{
    // Returns the message of the first failed check, with the focus on its control, or an empty
    // string when the record may be saved. The first group is tested on the text as typed, before
    // the code is normalised below.
    if (GruposDoPlano(Edt_Codigo->displayText()).grupo[0].isEmpty()) {
        Edt_Codigo->setFocus();
        return QStringLiteral("As duas primeiras posições do código não podem ficar em branco.");
    }
    // Valores() writes this index without testing it, so an empty choice let through would be
    // stored as "-1".
    if (RgLancamento->ItemIndex() < 0) {
        RgLancamento->setFocus();
        return QStringLiteral("Tipo de lançamento não pode ficar em branco.");
    }
    // Repeated here because the exit handler is queued and skips its work while the code still has
    // the focus, so a save may come before it has normalised the text.
    Edt_Codigo->setText(FormataPlano(ZerosNoPlano(Edt_Codigo->displayText())));
    if (Inclusao() && Existe(Tabela, QStringLiteral("CDPLAN = :CDPLAN"), {{QStringLiteral("CDPLAN"), codigo()}})) {
        Edt_Codigo->setFocus();
        return QStringLiteral("Código já cadastrado.");
    }
    if (Edt_Nome->text().trimmed().isEmpty()) {
        Edt_Nome->setFocus();
        return QStringLiteral("O campo descrição não pode ser deixado em branco.");
    }
    if (!LeNumeroDigitado(Edt_Percentual->text())) {
        Edt_Percentual->setFocus();
        return QStringLiteral("O percentual digitado não é um número válido.");
    }
    return QString();
}

QVariantMap TFrm_DetalhesPlan::Valores()
{
    const int nivel = RgCabecalho->ItemIndex();
    // The conversion below is dereferenced without a test, so this method counts on Duplicidade()
    // having accepted the percentage first.
    const QString percentual = Edt_Percentual->text().trimmed();
    return {
        {QStringLiteral("CDPLAN"), codigo()},
        {QStringLiteral("DESCRPLAN"), Edt_Nome->text()},
        {QStringLiteral("CABECALHO"), nivel >= 0 ? QVariant(QString::number(nivel)) : QVariant()},
        {QStringLiteral("PERCENTUAL"), percentual.isEmpty() ? QVariant() : QVariant(*LeNumeroDigitado(percentual))},
        {QStringLiteral("RELATORIO"), QString::number(RgLancamento->ItemIndex())},
        {QStringLiteral("SOMATORIO"), SimNaoDoPlano(RgSomatorio)},
        {QStringLiteral("RECEITA"), SimNaoDoPlano(RgReceita)},
        {QStringLiteral("CUSTOFIXO"), QVariant()},
    };
}

void TFrm_DetalhesPlan::GravaRegistro(Transaction& transacao)
{
    // The stored key is the digits of the code, not the mask's text.
    if (Alteracao())
        ChaveAlterada = {codigo()};
    // On an alteration the key has to be set before this call, which does the actual writing; on
    // inclusion ChaveAlterada is left as it was.
    TDetalheCadastro::GravaRegistro(transacao);
}

void TFrm_DetalhesPlan::PosicionaLista(Query& lista)
{
    // Searches by digits, the form in which CDPLAN is stored; the masked text with its dots would
    // not match.
    lista.locate(CampoChave, codigo());
}
