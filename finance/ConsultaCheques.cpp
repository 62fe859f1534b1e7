/*
 * Lists the cheques of one account, enters and changes them in a dialog, and prints them. The
 * account number given to the list filters its query and passes to each dialog it creates, which
 * adds it to the key because no edit shows it. Saving goes through Duplicidade, which checks the
 * entry, and GravaRegistro, which writes inside the caller's transaction and reports a refusal by
 * throwing. Printing is split in two: MontaImpressaoCheque lays out the page once with empty
 * labels, and TextosDoCheque supplies their texts when the band prints.
 */
#include "finance/ConsultaCheques.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/uExtenso.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <utility>

TFrm_ConsultaCheques* Frm_ConsultaCheques = nullptr;
TFrm_DetalhesCheques* Frm_DetalhesCheques = nullptr;

namespace {

// Used twice: thrown by GravaRegistro when its count finds the number, and set as the dialog's
// message for a failed write.
const QString kConsultaChequeJaCadastrado = QStringLiteral("Cheque já cadastrado nesta conta corrente.");

} // namespace

// ------------------------------------------------------------------ TFrm_DetalhesCheques

TFrm_DetalhesCheques::TFrm_DetalhesCheques(int conta, QWidget* parent) : TDetalheCadastro(parent), conta_(conta)
{
    setObjectName(QStringLiteral("Frm_DetalhesCheques"));
    Edt_Cheque = CriaCaixa(this, QStringLiteral("Numero Cheque"), "Edt_Cheque", 12, 8, 120, 10);

    auto* rotuloValor = new QLabel(QStringLiteral("Valor"), this);
    rotuloValor->setGeometry(148, 8, 120, 16);
    Edt_Valor = new TCurencyEdit(this);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    Edt_Valor->setGeometry(148, 24, 120, 21);
    rotuloValor->setBuddy(Edt_Valor);

    auto* rotuloData = new QLabel(QStringLiteral("Data "), this);
    rotuloData->setGeometry(284, 8, 110, 16);
    Dt_Data = new QDateEdit(QDate::currentDate(), this);
    Dt_Data->setObjectName(QStringLiteral("Dt_Data"));
    Dt_Data->setGeometry(284, 24, 110, 21);
    Dt_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dt_Data->setCalendarPopup(true);
    rotuloData->setBuddy(Dt_Data);

    Edt_Historico = CriaCaixa(this, QStringLiteral("Histórico"), "Edt_Historico", 12, 52, 440, 50);
    // The second history line has no caption of its own, so it is built by hand, directly under
    // the first one.
    Edt_Favor1 = new QLineEdit(this);
    Edt_Favor1->setObjectName(QStringLiteral("Edt_Favor1"));
    Edt_Favor1->setGeometry(12, 91, 440, 21);
    Edt_Favor1->setMaxLength(50);
    ForcaMaiusculas(Edt_Favor1);
    Edt_Favor = CriaCaixa(this, QStringLiteral("Favorecido"), "Edt_Favor", 12, 118, 440, 50);

    auto* rotuloObs = new QLabel(QStringLiteral("Observações"), this);
    rotuloObs->setGeometry(12, 162, 200, 16);
    Edt_Obs = new QPlainTextEdit(this);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    Edt_Obs->setGeometry(12, 178, 440, 90);
    rotuloObs->setBuddy(Edt_Obs);

    TFrame21->setGeometry(0, 280, 470, 49);
    resize(470, 329);

    Tabela = QStringLiteral("CHEQUE");
    // The key has two parts, account and number. Only the number has an edit; the account comes
    // from conta_. Code that reads the key by position relies on this order: 0 is the account, 1
    // the number.
    CampoChave = QStringLiteral("CDCC;CHEQUE");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Cheque;
    // Pairs each edit with its column. CDCC is absent because the user does not enter it;
    // GravaRegistro binds it from conta_.
    Campos = {{Edt_Cheque, QStringLiteral("CHEQUE")},        {Edt_Valor, QStringLiteral("VALOR")},
              {Dt_Data, QStringLiteral("DATA")},             {Edt_Historico, QStringLiteral("HISTORICO")},
              {Edt_Favor1, QStringLiteral("FAVOR1")},        {Edt_Favor, QStringLiteral("FAVOR")},
              {Edt_Obs, QStringLiteral("OBS")}};
    Obrigatorios = {{Edt_Cheque, QStringLiteral("Informe o número do cheque.")}};
    MensagemFalhaGravacao = kConsultaChequeJaCadastrado;
    // "Sair" closes at once; Enter moves on and no other key acts.
    PerguntaSair.clear();
    PageDownSalva = false;
    EscSai = false;
    // A starting value only: the list's include button puts its own query here before the dialog
    // is shown.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Cheques;
}

TFrm_DetalhesCheques::~TFrm_DetalhesCheques()
{
    // Cleared only when it still points here: if a second dialog has taken the global, destroying
    // the first must not wipe the newer pointer.
    if (Frm_DetalhesCheques == this)
        Frm_DetalhesCheques = nullptr;
}

// Checks the entry before the save; a non-empty result is the message that refuses it, an empty
// one lets it go on.
QString TFrm_DetalhesCheques::Duplicidade()
{
    // A negative cheque would be saved with its amount in words empty.
    try {
        // This read has to come before the zero test below. CentavosDoCampo does not fail on a
        // text that is not a number but falls back to the number shown earlier, so a bad text
        // would otherwise be judged, and saved, as that older amount.
        Edt_Valor->LeValor(QString(), 2, true);
    } catch (const ErroDeEntrada& e) {
        return e.mensagem();
    }
    // Compared in whole cents, so the test is exact and needs no tolerance for fractions.
    if (CentavosDoCampo(Edt_Valor) == 0) {
        Edt_Valor->setFocus();
        return QStringLiteral("Informe o valor do cheque.");
    }
    // A character the database cannot hold is named before anything is written.
    return TextoNaoGravavel(this);
}

// Writes the cheque as one insert or one update; the two statements share most parameter names, so
// the common values are bound once after the branch. It neither commits nor rolls back: it throws
// ErroDeEntrada to refuse, and the transaction stays the caller's to end.
void TFrm_DetalhesCheques::GravaRegistro(Transaction& transacao)
{
    // Taken once, so user and moment come from the same reading whichever statement is used.
    const AutorFinanceiro autor = AutorAtual();
    const QString numero = Edt_Cheque->text();
    Query q(transacao.database(), transacao);
    // A new cheque is first looked for by account and number in the same transaction. The same
    // number on another account is no duplicate, since both columns are in the condition.
    if (Inclusao()) {
        q.setSql(QStringLiteral("select count(*) from CHEQUE where CDCC = :CDCC and CHEQUE = :CHEQUE"));
        q.setParam(QStringLiteral("CDCC"), conta_);
        q.setParam(QStringLiteral("CHEQUE"), numero);
        q.open();
        const bool existe = q.field(0).asInteger() > 0;
        q.close();
        if (existe) {
            // The focus moves before the throw, because nothing after the throw runs; the user
            // returns to the number that has to change.
            Edt_Cheque->setFocus();
            throw ErroDeEntrada(kConsultaChequeJaCadastrado);
        }
        q.setSql(QStringLiteral(
            "insert into CHEQUE (CDCC, CHEQUE, HISTORICO, DATA, VALOR, STATUS, USUARIOCAD, DATACAD, OBS, FAVOR, FAVOR1) "
            "values (:CDCC, :CHEQUE, :HISTORICO, :DATA, :VALOR, 'E', :USUARIO, :MOMENTO, :OBS, :FAVOR, :FAVOR1)"));
        q.setParam(QStringLiteral("CDCC"), conta_);
        q.setParam(QStringLiteral("CHEQUE"), numero);
    } else {
        // Neither key column is in the set list, so an alteration keeps the account and the
        // number. The row is found by the key held in ChaveAlterada, not by what the edits show.
        q.setSql(QStringLiteral(
            "update CHEQUE set HISTORICO = :HISTORICO, DATA = :DATA, VALOR = :VALOR, STATUS = 'E', USUARIOALT = :USUARIO, "
            "DATAALT = :MOMENTO, OBS = :OBS, FAVOR = :FAVOR, FAVOR1 = :FAVOR1 where CDCC = :OLD_CDCC and CHEQUE = :OLD_CHEQUE"));
        q.setParam(QStringLiteral("OLD_CDCC"), ChaveAlterada.value(0));
        q.setParam(QStringLiteral("OLD_CHEQUE"), ChaveAlterada.value(1));
    }
    q.setParam(QStringLiteral("HISTORICO"), Edt_Historico->text());
    q.setParam(QStringLiteral("DATA"), Dt_Data->date());
    // Bound from the cents, so the stored amount is the one Duplicidade tested: 1.234,56 on screen
    // is 123456 cents here.
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(CentavosDoCampo(Edt_Valor)));
    q.setParam(QStringLiteral("USUARIO"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("MOMENTO"), autor.momento);
    q.setParam(QStringLiteral("OBS"), Edt_Obs->toPlainText());
    q.setParam(QStringLiteral("FAVOR"), Edt_Favor->text());
    q.setParam(QStringLiteral("FAVOR1"), Edt_Favor1->text());
    // Confere receives the update itself, so it is called once the statement and its parameters
    // are complete and before it executes.
    if (Alteracao())
        RegistroAlterado().Confere(transacao, q);
    q.execSql();
    // An update that matches no row is not an error to the database. Without this test, a cheque
    // deleted meanwhile at another workstation would seem saved although nothing was written.
    if (Alteracao() && q.rowsAffected() == 0)
        throw ErroDeEntrada(MensagemRegistroDesatualizado(transacao));
}

void TFrm_DetalhesCheques::PosicionaLista(Query& lista)
{
    // Puts the list on the cheque just saved. A new one is found by the typed number, a changed
    // one by its old key, which the update leaves as it was. The values follow the order of the
    // named columns.
    lista.locate(QStringLiteral("CDCC;CHEQUE"), QVariantList{conta_, Inclusao() ? QVariant(Edt_Cheque->text())
                                                                                : ChaveAlterada.value(1)});
}

// ------------------------------------------------------------------ TFrm_ConsultaCheques

TFrm_ConsultaCheques::TFrm_ConsultaCheques(int conta, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_Cheques, parent), conta_(conta)
{
    // The base class is built on the data module's cheque query, so DmQuiroval must exist before
    // this window is created.
    setObjectName(QStringLiteral("Frm_ConsultaCheques"));
    Tabela = QStringLiteral("Cheque");
    // Both statements carry the :CDCC condition, whose value is in ParametrosLista. The second
    // ends in "order by" and is incomplete until a column is appended. Within a constructor the
    // virtual CondicaoDaPesquisa resolves to this class's version, so a derived class could not
    // change the condition here.
    SqlLista = QStringLiteral("Select * from Cheque ") + CondicaoDaPesquisa();
    SqlOrdenada = QStringLiteral("Select * from Cheque ") + CondicaoDaPesquisa() + QStringLiteral(" order by ");
    ParametrosLista = {{QStringLiteral("CDCC"), conta_}};
    TituloBarra = QStringLiteral("Cheques emitidos ");
    // The order counts beyond the display: CorTextoLinha reads the status by position, CHEQUE
    // being 0, HISTORICO 1, DATA 2, VALOR 3 and STATUS 4. A column inserted before STATUS means
    // changing the index there too.
    Colunas = {{QStringLiteral("CHEQUE"), QStringLiteral("Cheque")},
               {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
               {QStringLiteral("DATA"), QStringLiteral("Data")},
               {QStringLiteral("VALOR"), QStringLiteral("Valor (R$)")},
               {QStringLiteral("STATUS"), QStringLiteral("Status")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Incluído por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em")}};
    Qr_Lista->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
    CampoChave = QStringLiteral("CDCC;CHEQUE");
    CampoDescricao = QStringLiteral("CHEQUE");
    CaptionInclusao = QStringLiteral("Inclusão de Cheques");
    CaptionAlteracao = QStringLiteral("Alteração de Cheques");
    TituloRelatorio = QStringLiteral("Cheque");
}

TFrm_ConsultaCheques::~TFrm_ConsultaCheques()
{
    if (Frm_ConsultaCheques == this)
        Frm_ConsultaCheques = nullptr;
}

QString TFrm_ConsultaCheques::CondicaoDaPesquisa() const
{
    return QStringLiteral("where CDCC = :CDCC");
}

TDetalheCadastro* TFrm_ConsultaCheques::CriaDetalhe()
{
    // The global is set along with the result, so it names the latest dialog until that dialog's
    // destructor clears it.
    return Frm_DetalhesCheques = new TFrm_DetalhesCheques(conta_);
}

void TFrm_ConsultaCheques::TFrameBase1TbIncluirClick()
{
    // The cast holds because CriaDetalhe creates exactly this type; an override returning another
    // kind of dialog would break it.
    auto* detalhe = static_cast<TFrm_DetalhesCheques*>(CriaDetalhe());
    detalhe->setWindowTitle(CaptionInclusao);
    detalhe->QueryLista = Qr_Lista;
    detalhe->Dt_Data->setDate(QDate::currentDate());
    ui::modal(detalhe);
}

void TFrm_ConsultaCheques::TFrameBase1TbAlterarClick()
{
    // A closed query or an empty list has no current row to change, so the user gets a notice and
    // the base class is not called.
    if (!Qr_Lista->active() || Qr_Lista->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio"), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::TFrameBase1TbAlterarClick();
}

void TFrm_ConsultaCheques::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Shift)
        return;   // the cheque prints from its button only
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

QColor TFrm_ConsultaCheques::CorTextoLinha(int linha) const
{
    const DataSet* dados = Modelo->dataSet();
    if (!dados)
        return {};
    // Column 4 is STATUS in Colunas. The edit role asks for the value rather than its display, and
    // trimming lets a blank-padded "C" match. Those rows are red, the others navy.
    const QVariant status = Modelo->data(Modelo->index(linha, 4), Qt::EditRole);
    return status.toString().trimmed() == QLatin1String("C") ? QColor(Qt::red) : QColor(0, 0, 128);
}

// Returns the reason why the current cheque may not be deleted, or an empty text when it may. The
// status is queried inside the deletion's transaction instead of being taken from the list, whose
// rows may be older.
QString TFrm_ConsultaCheques::RecusaExclusao(Transaction& transacao)
{
    const QVariantList chave = ChaveAtual();
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select STATUS from CHEQUE where CDCC = :CDCC and CHEQUE = :CHEQUE"));
    q.setParam(QStringLiteral("CDCC"), chave.value(0));
    q.setParam(QStringLiteral("CHEQUE"), chave.value(1));
    q.open();
    // When the row no longer exists, eof makes this false and no refusal is given. Trimming lets a
    // padded "P" count as well.
    const bool doPagar = !q.eof() && q.field(0).asString().trimmed() == QLatin1String("P");
    q.close();
    return doPagar ? QStringLiteral("Este cheque foi emitido pelo contas a pagar e não pode ser deletado.") : QString();
}

QString TFrm_ConsultaCheques::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir o Cheque ") + Qr_Lista->fieldByName(QStringLiteral("CHEQUE")).asString()
           + QStringLiteral(" ?");
}

void TFrm_ConsultaCheques::MontaRelatorio()
{
    // The function captures this window and reads Qr_Lista when it is called, so the window must
    // outlive the report's printing. The amount is turned into cents here, as TextosDoCheque
    // expects.
    MontaImpressaoCheque(QuickRep1, [this] {
        Query& q = *Qr_Lista;
        return TextosDoCheque(conta_, q.fieldByName(QStringLiteral("CHEQUE")).asString(),
                              q.fieldByName(QStringLiteral("DATA")).asDate(),
                              CentavosDe(q.fieldByName(QStringLiteral("VALOR")).value()),
                              q.fieldByName(QStringLiteral("FAVOR")).asString(),
                              q.fieldByName(QStringLiteral("HISTORICO")).asString(),
                              q.fieldByName(QStringLiteral("FAVOR1")).asString());
    });
}

// ------------------------------------------------------------------ the printed cheque

TextosCheque TextosDoCheque(int conta, const QString& numero, const QDate& data, qint64 centavos,
                            const QString& favorecido, const QString& historico, const QString& historico2)
{
    TextosCheque t;
    t.banco = QStringLiteral("banco");
    t.agencia = QStringLiteral("Agencia");
    t.conta = QStringLiteral("Conta");
    t.nome = QStringLiteral("Nome");
    if (DmQuiroval) {
        Query q(DmQuiroval->DbQuiroval);
        q.setSql(QStringLiteral("select CDBANCO, AGENCIA, CONTA, DESCRCONTA from CONTA where CODCONTA = :CODCONTA"));
        q.setParam(QStringLiteral("CODCONTA"), conta);
        q.open();
        if (!q.eof()) {
            t.banco = q.fieldByName(QStringLiteral("CDBANCO")).asString();
            t.agencia = q.fieldByName(QStringLiteral("AGENCIA")).asString();
            t.conta = q.fieldByName(QStringLiteral("CONTA")).asString();
            t.nome = q.fieldByName(QStringLiteral("DESCRCONTA")).asString();
        }
        q.close();
    }
    t.numero = numero;
    // Figures and words both come from the same cents, so they cannot disagree through separate
    // rounding.
    t.valor = FormataCentavos(centavos);
    t.extenso = ExtensoCentavos(centavos);
    t.favorecido = favorecido;
    t.historico = historico;
    t.historico2 = historico2;
    // Day, month and year cut from "dd/mm/yyyy".
    const QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
    // For "15/12/2026" the cuts give "15", "12" and "2026"; positions 2 and 5 are the slashes.
    // NomeDoMes gets the two-digit text, not a number.
    const QString dia = texto.mid(0, 2);
    const QString mes = NomeDoMes(texto.mid(3, 2));
    const QString ano = texto.mid(6, 4);
    // An invalid date formats to an empty text. Both date lines then stay empty instead of
    // printing a bare "de".
    if (data.isValid()) {
        t.dataSuperior = dia + QStringLiteral(" de ") + mes + QStringLiteral(" de ") + ano;
        t.dataInferior = dia + QLatin1Char(' ') + mes + QStringLiteral(" de ") + ano;
    }
    return t;
}

// Builds the layout only and reads no cheque: textos is kept and called at print time. Each run
// adds another detail band, so it is meant to run once per report.
void MontaImpressaoCheque(report::Report& relatorio, std::function<TextosCheque()> textos)
{
    relatorio.documentTitle = QStringLiteral("Cheque");
    relatorio.paper = report::Paper::Letter;
    relatorio.orientation = report::Orientation::Portrait;
    relatorio.units = report::Units::Millimetres;
    relatorio.margins = {10, 10, 10, 10};
    relatorio.font.setBold(true);
    relatorio.font.setPointSizeF(10);

    constexpr double kLargura = 191.6;
    constexpr double kAltura = 81;
    constexpr double kCopiaInferior = 143.7;
    // Tall enough for the lower copy's frame plus 1 mm: 143.7 + 81 + 1 = 225.7 mm. Letter is 279.4
    // mm high and the margins leave 259.4, so both copies fit on one page.
    report::Band& folha = relatorio.detail(kCopiaInferior + kAltura + 1);
    folha.name = QStringLiteral("Cheque");

    // The labels whose text changes with the cheque, one set per copy. The pointers refer to
    // labels held by the band, so those must stay in place while more are added.
    struct CamposCopia {
        report::Label *banco, *agencia, *conta, *nome, *numero, *valor, *extenso, *favorecido, *data, *historico,
            *historico2;
    };
    // Draws one copy and returns its variable labels. The frame, header and amount are placed
    // relative to y, 0 or 143.7. From the payee down the positions are absolute and differ
    // slightly: the payee is 37.3 mm below the upper frame's top, but 180.2 - 143.7 = 36.5 below
    // the lower one's. Moving kCopiaInferior therefore means moving those numbers too.
    auto copia = [&](bool inferior) {
        const double y = inferior ? kCopiaInferior : 0;
        CamposCopia c{};
        folha.addFrame(0, y, kLargura, kAltura);
        // Five rules make six cells: bank, agency, account, holder's name, cheque number and
        // amount. The label widths below are chosen to end before the next rule, as the bank's:
        // 2.9 + 12 = 14.9, before 15.6.
        for (const double x : {15.6, 33.3, 58.5, 132.6, 157.4})
            folha.addVLine(x, y + 3, 14);
        folha.addLabel(QStringLiteral("Banco"), 2.9, y + 4.5);
        folha.addLabel(QStringLiteral("Agência"), 17.2, y + 4.5);
        folha.addLabel(QStringLiteral("Conta / Dac"), 34.9, y + 4.5);
        c.nome = &folha.addLabel(QString(), 60.6, y + 5.6, 70);
        folha.addLabel(QStringLiteral("Cheque"), 134.4, y + 4.5);
        folha.addLabel(QStringLiteral("R$"), 159.3, y + 4.5);
        c.banco = &folha.addLabel(QString(), 2.9, y + 11.9, 12);
        c.agencia = &folha.addLabel(QString(), 17.2, y + 11.9, 15);
        c.conta = &folha.addLabel(QString(), 34.9, y + 11.9, 23);
        c.numero = &folha.addLabel(QString(), 134.4, y + 11.9, 22);
        c.valor = &folha.addLabel(QString(), 159.3, y + 11.9, 31);
        if (inferior) {
            folha.addLabel(QStringLiteral("Pague por este"), 2.9, y + 21.7);
            folha.addLabel(QStringLiteral("cheque a quantia de "), 2.9, y + 26.2);
            // The caption takes two lines on the left here, so the words start at 41.3 and get
            // 191.6 - 42.3 = 149.3 mm, ending 1 mm inside the frame. The upper copy gives them a
            // line of their own, 187.6 mm wide.
            c.extenso = &folha.addLabel(QString(), 41.3, y + 24, kLargura - 42.3);
            folha.addHLine(41, y + 29.5, kLargura - 41);
        } else {
            folha.addLabel(QStringLiteral("Pague por este cheque a quantia de"), 2.9, y + 21.7);
            c.extenso = &folha.addLabel(QString(), 2.9, y + 26.7, kLargura - 4);
            folha.addHLine(0, y + 32.8, kLargura);
        }
        const double a = inferior ? 180.2 : 37.3;
        folha.addLabel(QStringLiteral("a"), 2.9, a);
        c.favorecido = &folha.addLabel(QString(), 7, a, 150);
        const double lugar = inferior ? 195.3 : 49.5;
        folha.addLabel(QStringLiteral("Rio de Janeiro,"), 84.1, lugar);
        folha.addHLine(84.1, lugar + 5, 38);
        c.data = &folha.addLabel(QString(), 125.9, lugar, 62);
        folha.addHLine(125.9, lugar + 5, 62);
        c.historico = &folha.addLabel(QString(), 2.9, inferior ? 204 : 57.4, 80);
        c.historico2 = &folha.addLabel(QString(), 2.9, inferior ? 209.8 : 63.2, 80);
        const double assinatura = inferior ? 218.5 : 75.1;
        folha.addHLine(87.8, assinatura - 1, 62.4);
        // Centred on the middle of the signature line: 87.8 plus half of 62.4 is 119.
        folha.addLabel(QStringLiteral("Autorizado"), 87.8 + 31.2, assinatura).alignCenter();
        return c;
    };
    const CamposCopia superior = copia(false);
    const CamposCopia inferior = copia(true);
    // Everything is captured by value because the function has returned by the time the band
    // prints; references to these locals would dangle.
    folha.beforePrint = [superior, inferior, textos](report::Band&, bool&) {
        // Called once for both copies, so they show the same reading of the cheque and the account
        // is queried once.
        const TextosCheque t = textos();
        for (const CamposCopia& c : {superior, inferior}) {
            c.banco->setText(t.banco);
            c.agencia->setText(t.agencia);
            c.conta->setText(t.conta);
            c.nome->setText(t.nome);
            c.numero->setText(t.numero);
            c.valor->setText(t.valor);
            c.extenso->setText(t.extenso);
            c.favorecido->setText(t.favorecido);
            c.historico->setText(t.historico);
            c.historico2->setText(t.historico2);
        }
        // The dates are set outside the loop because each copy words its date differently.
        superior.data->setText(t.dataSuperior);
        inferior.data->setText(t.dataInferior);
    };
}
