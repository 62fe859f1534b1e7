/*
 * Lists the consignments sent from the current store with the selected one's items below, and
 * starts their inclusion, alteration, deletion, NF-e generation and printed sheet. The situation
 * group drives the query: MontaConsulta turns it into SQL and bound values, RgSituacaoClick
 * reopens the list with them, and CarregaItens then refreshes the items. Saving and deleting both
 * end by reopening the list. The SQL text and ParametrosLista are shared with the search hooks, so
 * they have to be rebuilt together. The sheet reads its items through a separate query of the data
 * module, and its layout is built once and reused.
 */
#include "consign/Unt_ConsultaConsignacao.h"

#include "consign/LancamentoConsignacao.h"
#include "consign/Unt_CabConsignacao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDaLista.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/NotaConsignacaoNfe.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "stock/TelaTransferencia.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTableView>

TFrm_ConsultaConsignacao* Frm_ConsultaConsignacao = nullptr;

namespace {

// Left joins keep a consignment in the list even when a store is not found in LOJA. L2 is the
// destination, whose FANTASIA the list shows. The same text serves Tabela and the list's select,
// so a changed alias has to be followed in both.
const char kTabelasConsultaConsig[] =
    "CABCONSIG LEFT JOIN LOJA L1 ON L1.CDLOJA = CABCONSIG.LOJAORIG LEFT JOIN LOJA L2 ON L2.CDLOJA = CABCONSIG.LOJADEST";

QString UsuarioConsultaConsig()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

// An item's balance still consigned (the quantity less what came back) at its cost, rounded once
// to the cent (core/ValorDaLinha.h).
Decimal ValorDoSaldoConsignado(const DataSet& item)
{
    // The subtraction is done by adding the negated decimal, which avoids float error. With 10
    // sent and 4 returned the balance is 6, and at a cost of 2.50 the value is 15.00.
    const Decimal devolvida = ExatoDaLinha(item.fieldByName(QStringLiteral("QTDE_DEVOL")));
    // The sum is an optional; when it holds no result, the balance is taken as zero.
    const Decimal saldo = ExatoDaLinha(item.fieldByName(QStringLiteral("QUANTIDADE")))
                              .plus(Decimal(-devolvida.units(), devolvida.scale()))
                              .value_or(Decimal(0, 6));
    return ValorDaLinha(ExatoDaLinha(item.fieldByName(QStringLiteral("CUSTO"))), Decimal(0, 2), saldo);
}

} // namespace

TFrm_ConsultaConsignacao::TFrm_ConsultaConsignacao(QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_Consignacao, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaConsignacao"));
    Tabela = QLatin1String(kTabelasConsultaConsig);
    TituloBarra = QStringLiteral("Consignação de produtos  ");
    Colunas = {{QStringLiteral("SITUACAO"), QStringLiteral("Status")},
               {QStringLiteral("DTDOCUM"), QStringLiteral("Data")},
               {QStringLiteral("NDOCUM"), QStringLiteral("Documento")},
               {QStringLiteral("NF"), QStringLiteral("N.F.")},
               {QStringLiteral("NFE"), QStringLiteral("NF-e")},
               {QStringLiteral("TIPO"), QStringLiteral("C/M/O")},
               {QStringLiteral("LOJADEST"), QStringLiteral("Empresa de destino")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Nome fantasia")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em")},
               {QStringLiteral("ICMS"), QStringLiteral("ICMS %")},
               {QStringLiteral("CFOP"), QStringLiteral("CFOP")}};
    CampoChave = QStringLiteral("NDOCUM");
    CampoDescricao = QStringLiteral("NDOCUM");
    TituloRelatorio = QStringLiteral("Relatório de consignacao de produtos entre empresas");
    GridTop = 130;
    GridAltura = 253;
    // Runs before the situation group is created. MontaConsulta then falls back to index 0,
    // pending, which is the same choice the group receives below, so the first query and the
    // selected button agree.
    MontaConsulta();

    RgSituacao = new TRadioGroup(QStringLiteral("Situação das consignações"),
                                 {QStringLiteral("Pendentes"), QStringLiteral("Fechada"), QStringLiteral("Todos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Below the bar: the group's title drawn on the bar's colour would stand half under its edge.
    RgSituacao->setGeometry(8, 76, 360, 48);
    RgSituacao->setItemIndex(0);
    // The buttons start at x 10, 125 and 240 and are 110 wide, so the last one ends at 350, inside
    // the group's 360.
    for (int i = 0; i < 3; ++i) {
        // The three side by side, as the band above the grid has room for one line.
        RgSituacao->Item(i)->setGeometry(10 + i * 115, 20, 110, 18);
        // Qt emits clicked for a user's click, not when code merely checks a button. AbreEditor
        // therefore calls RgSituacaoClick itself after changing the index.
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, [this] { protegido([&] { RgSituacaoClick(); }); });
    }
    DBNavigator1 = CriaNavegador(this, "DBNavigator1", QRect(380, 90, 160, 26), [this]() -> DataSet* { return Qr_Lista; });
    BitBtn1 = new QPushButton(QStringLiteral("Duplicata"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(560, 88, 110, 30);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { protegido([&] { BitBtn1Click(); }); });
    // The lambda reads the list's current row whenever it is called, so the document is the one
    // selected then, not one fixed at construction. Text that is not a number gives 0.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(676, 90), [this] {
        return DocumentoEmitido{NotaEmitida::Consignacao, Frm_principal ? Frm_principal->CodigoEmpresa() : QString(),
                                TextoNaLinhaDaLista(*this, QStringLiteral("NDOCUM")).toInt()};
    });

    Qr_Itens = new Query(DmQuiroval->DbQuiroval, this);
    Qr_Itens->setObjectName(QStringLiteral("Qr_Itens"));
    // The left join keeps an item whose product is not found in MERCAD; its description is then
    // null.
    Qr_Itens->setSql(QStringLiteral(
        "select CONSIG_ITENS.*, MERCAD.DESCRMERC from CONSIG_ITENS left join MERCAD on MERCAD.CDMRC = CONSIG_ITENS.CDMRC "
        "where CONSIG_ITENS.NDOCUM = :PNDOCUM order by CONSIG_ITENS.CDMRC"));
    Qr_Itens->addCalcField(QStringLiteral("Saldo"), FieldType::Float);
    Qr_Itens->addCalcField(QStringLiteral("total"), FieldType::Decimal, 18, 2);
    // Saldo is a plain float for display, while total goes through the exact decimal function that
    // the sheet also uses, so the grid and the paper show the same value for an item.
    Qr_Itens->setOnCalcFields([](DataSet& d) {
        auto v = [&d](const char* c) { return d.fieldByName(QLatin1String(c)).asFloat(); };
        d.fieldByName(QStringLiteral("Saldo")) = v("QUANTIDADE") - v("QTDE_DEVOL");
        d.fieldByName(QStringLiteral("total")).setValue(QVariant::fromValue(ValorDoSaldoConsignado(d)));
    });
    for (const char* c : {"Saldo", "total", "CUSTO"})
        Qr_Itens->setDisplayFormat(QLatin1String(c), QStringLiteral(",0.00"));
    // The items follow the selected consignment.
    Dbg_Itens = CriaLinhasDaLista(this, Qr_Lista, Qr_Itens, "Dbg_Itens", QRect(1, GridTop + GridAltura + 8, 912, 190),
                                  {"NDOCUM", "CDMRC", "DESCRMERC", "QUANTIDADE", "QTDE_DEVOL", "Saldo", "CUSTO", "total"},
                                  {QStringLiteral("Documento"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                                   QStringLiteral("Qt.Pedida"), QStringLiteral("Qt.Devolvida"), QStringLiteral("Saldo"),
                                   QStringLiteral("Valor R$"), QStringLiteral("Total R$")},
                                  ModeloItens, [this] { CarregaItens(); });
    QFont courier(QStringLiteral("Courier New"), 9);
    Dbg_Itens->setFont(courier);
    QPalette paleta = Dbg_Itens->palette();
    paleta.setColor(QPalette::Text, QColor(0, 0, 128));
    Dbg_Itens->setPalette(paleta);
    if (Frm_principal)
        protegido([&] { Frm_principal->CoresDoGrid(Dbg_Itens); });
    Frm_ConsultaConsignacao = this;
}

TFrm_ConsultaConsignacao::~TFrm_ConsultaConsignacao()
{
    // The constructor hands the global to the newest window, so an older one being destroyed must
    // not clear it.
    if (Frm_ConsultaConsignacao == this)
        Frm_ConsultaConsignacao = nullptr;
}

// Builds only the text and the parameters; it opens nothing, and the caller has to set, bind and
// reopen the query.
void TFrm_ConsultaConsignacao::MontaConsulta()
{
    // The store and the situation are bound values, whatever the order.
    ParametrosLista = {{QStringLiteral("PARLOJORIGEM"), LojaDaTransferencia()}};
    QString condicao = QStringLiteral("CABCONSIG.LOJAORIG = :PARLOJORIGEM");
    const int situacao = RgSituacao ? RgSituacao->ItemIndex() : 0;
    if (situacao == 0 || situacao == 1) {
        condicao += QStringLiteral(" and CABCONSIG.SITUACAO = :SITUACAO");
        ParametrosLista.insert(QStringLiteral("SITUACAO"),
                               QLatin1String(situacao == 0 ? SituacaoConsignacao::Pendente : SituacaoConsignacao::Fechada));
    }
    // SqlOrdenada ends right after ORDER BY and is not a complete statement until a column is
    // appended, as SqlLista does with the date and the N.F.
    SqlOrdenada = QStringLiteral("SELECT CABCONSIG.*, L2.FANTASIA FROM ") + QLatin1String(kTabelasConsultaConsig)
                  + QStringLiteral(" WHERE ") + condicao + QStringLiteral(" ORDER BY ");
    SqlLista = SqlOrdenada + QStringLiteral("CABCONSIG.DTDOCUM, CABCONSIG.NF");
}

void TFrm_ConsultaConsignacao::RgSituacaoClick()
{
    MontaConsulta();
    Qr_Lista->close();
    Qr_Lista->setSql(SqlLista);
    VinculaParametrosLista();
    Qr_Lista->open();
    CarregaItens();
}

void TFrm_ConsultaConsignacao::CarregaItens()
{
    Qr_Itens->close();
    // The items query was closed just before, so an empty or closed list leaves it closed and no
    // rows of the previous consignment remain.
    if (!Qr_Lista->active() || Qr_Lista->isEmpty())
        return;
    Qr_Itens->setParam(QStringLiteral("PNDOCUM"), Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asString());
    Qr_Itens->open();
}

QColor TFrm_ConsultaConsignacao::CorTextoLinha(int linha) const
{
    // Reads the situation by row number instead of through the current record, so colouring a row
    // does not move the list's selection.
    const QString s = Qr_Lista->valueAt(linha, Qr_Lista->fieldByName(QStringLiteral("SITUACAO")).index()).toString();
    if (s == QLatin1String(SituacaoConsignacao::Pendente))
        return QColor(Qt::red);
    if (s == QLatin1String(SituacaoConsignacao::Fechada))
        return QColor(0, 0, 128);
    // A default QColor is invalid, so a row in any other situation names no colour of its own.
    return {};
}

// ------------------------------------------------------------------ the title click

void TFrm_ConsultaConsignacao::Dbg_GridTitleClick(int coluna)
{
    // FANTASIA comes from the joined store L2, whereas ColunaPesquisa prefixes every column with
    // CABCONSIG. The click is therefore answered here and never reaches the base class, though the
    // title is still marked.
    if (Colunas.value(coluna).campo == QLatin1String("FANTASIA")) {
        MarcaTitulo(coluna);
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
}

QString TFrm_ConsultaConsignacao::ColunaPesquisa(int coluna) const
{
    // The prefix ties the column to the consignment table, since the query also joins LOJA twice.
    return QStringLiteral("CABCONSIG.") + Colunas.value(coluna).campo;
}

QString TFrm_ConsultaConsignacao::CondicaoDaPesquisa() const
{
    // The presence of SITUACAO in ParametrosLista decides the clause, so this condition asks for
    // exactly the parameters that ParametrosDaPesquisa returns.
    return QStringLiteral("where CABCONSIG.LOJAORIG = :PARLOJORIGEM")
           + (ParametrosLista.contains(QStringLiteral("SITUACAO")) ? QStringLiteral(" and CABCONSIG.SITUACAO = :SITUACAO")
                                                                   : QString());
}

QVariantMap TFrm_ConsultaConsignacao::ParametrosDaPesquisa() const
{
    return ParametrosLista;
}

void TFrm_ConsultaConsignacao::PreparaPesquisa(const QString& campo)
{
    // Rebuilt before the base class prepares the search, so that the condition and its parameters
    // reflect the situation selected now.
    MontaConsulta();
    TListaCadastro::PreparaPesquisa(campo);
}

// ------------------------------------------------------------------ include, alter, delete

void TFrm_ConsultaConsignacao::AbreEditor(bool inclusao)
{
    // The number is taken before the editor opens, because the list is reopened afterwards and
    // loses its position. An inclusion has no row to return to and uses 0.
    const int atual = inclusao ? 0 : Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asInteger();
    // QPointer turns null if the editor is destroyed while it is shown. The saved number then
    // counts as 0, and deleting the null pointer does nothing.
    QPointer<TFrm_CabConsignacao> editor = new TFrm_CabConsignacao(this);
    if (inclusao)
        editor->PreparaInclusao(Qr_Lista);
    else
        editor->PreparaAlteracao(*Qr_Lista);
    ui::modal(editor);
    const int gravado = editor ? editor->NumeroGravado : 0;
    delete editor.data();
    protegido([&] {
        if (gravado > 0) {
            // After a save every situation shows, the list on the saved consignment.
            RgSituacao->setItemIndex(2);
            RgSituacaoClick();
            Qr_Lista->locate(QStringLiteral("NDOCUM"), gravado);
            return;
        }
        // A stored item removed in the editor was committed at once.
        ReabreLista();
        if (atual > 0)
            Qr_Lista->locate(QStringLiteral("NDOCUM"), atual);
    });
}

void TFrm_ConsultaConsignacao::TFrameBase1TbIncluirClick()
{
    AbreEditor(true);
}

void TFrm_ConsultaConsignacao::TFrameBase1TbAlterarClick()
{
    // AbreEditor reads the current row for an alteration, so an empty list has to stop here; an
    // inclusion needs no row.
    if (ListaVazia())
        return;
    AbreEditor(false);
}

// Returns true when the consignment has no return and the caller may go on, and false after
// telling the user that it has one. The beep sounds on each call, before the check and whatever
// its result.
bool VerSeTemDevolucao(Transaction& t, int numero)
{
    QApplication::beep();
    if (!ConsignacaoTemDevolucao(t, numero))
        return true;
    AvisoUsuario(MensagemConsignacaoComDevolucao(), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

void TFrm_ConsultaConsignacao::TFrameBase1TbExcluirClick()
{
    Transaction& t = Qr_Lista->transaction();
    const bool vazia = !Qr_Lista->active() || Qr_Lista->isEmpty();
    const int numero = vazia ? 0 : Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asInteger();
    // Starts false and is set only when the check completes, so an error stopped by protegido
    // counts as a refusal to delete.
    bool livre = false;
    protegido([&] { livre = VerSeTemDevolucao(t, numero); });
    // ListaVazia is evaluated only if the check passed; with an empty list the check has run with
    // number 0.
    if (!livre || ListaVazia())
        return;
    if (!AvisoUsuario(QStringLiteral("Deseja excluir a consignação do documento ") + QString::number(numero)
                          + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // The commit is reached only when ExcluiConsignacao finishes. An exception undoes the
    // transaction instead and returns early, and both paths reopen the list so that it shows what
    // is stored.
    try {
        ExcluiConsignacao(t, numero, UsuarioConsultaConsig());
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        protegido([&] { RgSituacaoClick(); });
        return;
    }
    GravaTransacao(t);
    protegido([&] { RgSituacaoClick(); });
}

void TFrm_ConsultaConsignacao::BitBtn1Click()
{
    // Although labelled Duplicata, the button offers to generate the NF-e of the selected
    // consignment.
    if (ListaVazia())
        return;
    if (AvisoUsuario(QStringLiteral("Gerar Nf-E ?"), QStringLiteral("SN"), QStringLiteral("P")))
        GeraNfeTxt();
}

void TFrm_ConsultaConsignacao::GeraNfeTxt()
{
    // Hands over the list itself, so the consignment concerned is the row it stands on. Without a
    // main window the company code is empty.
    nfe::GeraNfeConsignacao(*Qr_Lista, Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
}

// ------------------------------------------------------------------ the consignment sheet

void TFrm_ConsultaConsignacao::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    // Set at the end of the protected block, so the preview opens only when both the items and the
    // representative were read without an error.
    bool lidos = false;
    protegido([&] {
        // A query apart from the grid's Qr_Itens: the sheet orders the items by description, the
        // grid by code, and printing leaves the grid's rows as they are.
        Query& itens = *DmQuiroval->Qr_ConsigItens;
        itens.close();
        itens.setSql(QStringLiteral(
            "select CONSIG_ITENS.*, MERCAD.DESCRMERC from CONSIG_ITENS left join MERCAD on MERCAD.CDMRC = "
            "CONSIG_ITENS.CDMRC where CONSIG_ITENS.NDOCUM = :PNDOCUM order by MERCAD.DESCRMERC"));
        itens.setParam(QStringLiteral("PNDOCUM"), Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asString());
        itens.open();
        QString nome;
        // Cleared first, because the member outlives each print; a consignment without a matching
        // representative would otherwise show the previous one's name.
        nomeRepresentante_.clear();
        if (LeCodigoTransferencia(QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM"),
                                  {{QStringLiteral("CDCOM"), Qr_Lista->fieldByName(QStringLiteral("CDCOM")).asString()}},
                                  &nome))
            nomeRepresentante_ = nome;
        lidos = true;
    });
    if (!lidos)
        return;
    // The label pointer doubles as the mark that the layout exists. Building it again would add a
    // second set of bands to the same report.
    if (!QrLblEmpresa)
        MontaRelatorio();
    protegido([&] { QuickRep1.preview(this); });
}

void TFrm_ConsultaConsignacao::MontaRelatorio()
{
    // The lambdas below capture itens by reference and run after this method has returned. They
    // refer to the data module's query object, not to a local, so that object has to outlive the
    // report's use.
    Query& itens = *DmQuiroval->Qr_ConsigItens;
    report::Report& r = QuickRep1;
    r.documentTitle = TituloRelatorio;
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;
    r.columns = 2;
    r.columnGap = 4;
    // The report object is reused, so the totals restart before each print; otherwise a second
    // sheet would add to the first.
    r.beforePrint = [this](report::Report&, bool&) {
        TotalQuantidade = 0;
        TotalSaldo = Decimal(0, 2);
    };

    // The inner lambda keeps only the pointer to the field name, so doc must be given string
    // literals or text that lives as long as the report.
    auto doc = [this](const char* campo) {
        return [this, campo] { return Qr_Lista->fieldByName(QLatin1String(campo)).asString(); };
    };
    report::Band& cab = r.pageHeader(150);
    cab.name = QStringLiteral("QRBand1");
    cab.font = QFont(QStringLiteral("Arial"), 8);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(TituloRelatorio, 0, 22).fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora :"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 40, 16);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    cab.addLabel(QStringLiteral("Doc."), 0, 46).bold();
    cab.addExpression(doc("NDOCUM"), 40, 46);
    cab.addLabel(QStringLiteral("Data"), 130, 46).bold();
    cab.addExpression([this] { return br::date(Qr_Lista->fieldByName(QStringLiteral("DTDOCUM")).asDate()); }, 170, 46);
    cab.addLabel(QStringLiteral("Origem"), 270, 46).bold();
    cab.addExpression([] { return TextoLojaTransferencia(); }, 320, 46, 400);
    cab.addLabel(QStringLiteral("Destino"), 0, 64).bold();
    cab.addExpression([this] {
        return Qr_Lista->fieldByName(QStringLiteral("LOJADEST")).asString() + QStringLiteral("   -  ")
               + Qr_Lista->fieldByName(QStringLiteral("FANTASIA")).asString();
    }, 50, 64, 350);
    cab.addLabel(QStringLiteral("Repr."), 420, 64).bold();
    cab.addExpression([this] { return nomeRepresentante_; }, 460, 64, 300);
    cab.addLabel(QStringLiteral("N.F."), 0, 82).bold();
    cab.addExpression(doc("NF"), 40, 82);
    cab.addLabel(QStringLiteral("ICMS"), 130, 82).bold();
    // The rate with its two decimals, as typed on the header.
    cab.addExpression([this] {
        // A null rate prints as blank, which keeps it apart from a stored rate of zero.
        const Field& icms = Qr_Lista->fieldByName(QStringLiteral("ICMS"));
        return icms.isNull() ? QString() : br::number(icms.asFloat(), 2);
    }, 170, 82);
    cab.addLabel(QStringLiteral("%"), 200, 82);
    cab.addLabel(QStringLiteral("CFOP"), 270, 82).bold();
    cab.addExpression(doc("CFOP"), 320, 82);
    cab.addLabel(QStringLiteral("NF-e"), 420, 82).bold();
    cab.addExpression(doc("NFE"), 460, 82);
    cab.addHLine(0, 104);
    // The column heads over each of the two columns.
    const std::pair<const char*, double> titulos[] = {{"Código", 0},  {"Descrição", 60}, {"Env.", 180}, {"Dev.", 214},
                                                      {"Saldo", 248}, {"Pr.Venda ", 284}, {"Total", 334}};
    // The heads are repeated at offset 384 for the second column: Saldo stands at 248 and again at
    // 632. The detail band uses the same x positions, so moving a column means changing both
    // places.
    for (double coluna : {0.0, 384.0})
        for (const auto& [titulo, x] : titulos)
            cab.addLabel(QString::fromUtf8(titulo), coluna + x, 110).bold();
    cab.addHLine(0, 128);
    // The company name is read when the band prints, since the layout is built once and a text
    // fixed then could become outdated.
    cab.beforePrint = [this](report::Band&, bool&) {
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    };

    auto saldo = [&itens] {
        return itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()
               - itens.fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat();
    };
    report::Band& linha = r.detail(itens, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.font = QFont(QStringLiteral("Arial"), 7);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 58);
    linha.addField(QStringLiteral("DESCRMERC"), 60, 0, 118);
    linha.addField(QStringLiteral("QUANTIDADE"), 180, 0, 32).alignRight();
    linha.addField(QStringLiteral("QTDE_DEVOL"), 214, 0, 32).alignRight();
    linha.addExpression([saldo] { return br::general(saldo()); }, 248, 0, 34).alignRight();
    linha.addField(QStringLiteral("CUSTO"), 284, 0, 48).format(QStringLiteral(",0.00")).alignRight();
    linha.addExpression([&itens] { return FormataValorDaLinha(ValorDoSaldoConsignado(itens)); }, 334, 0, 46).alignRight();
    // Adds each item as its line prints. The quantity total counts what was sent, while the value
    // total covers only the balance: 10 sent and 4 returned at 2.50 add 10 and 15.00. Summing
    // values already rounded to the cent keeps the total equal to the printed lines.
    linha.beforePrint = [this, &itens](report::Band&, bool&) {
        TotalQuantidade += itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        SomaDaLinha(TotalSaldo, ValorDoSaldoConsignado(itens));
    };

    report::Band& sumario = r.summary(80);
    sumario.name = QStringLiteral("Sumario");
    sumario.font = QFont(QStringLiteral("Arial"), 8);
    sumario.addHLine(0, 2);
    sumario.addLabel(QStringLiteral("Obs:"), 0, 8);
    sumario.addExpression(doc("OBS"), 40, 8, 720).wrap();
    sumario.addHLine(0, 40);
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 50).bold();
    sumario.addExpression([&itens] { return QString::number(itens.recordCount()); }, 160, 50);
    sumario.addExpression([this] {
        return Frm_principal ? Frm_principal->AplicaDecimal(TotalQuantidade) : br::number(TotalQuantidade, 2);
    }, 300, 50).alignRight();
    sumario.addExpression([this] { return FormataValorDaLinha(TotalSaldo); }, 600, 50).alignRight();
}

void TFrm_ConsultaConsignacao::closeEvent(QCloseEvent* event)
{
    Qr_Itens->close();
    // The sheet's query belongs to the data module and is not destroyed with this window, so it is
    // closed here. The tests cover a close when the module or its query is absent.
    if (DmQuiroval && DmQuiroval->Qr_ConsigItens)
        DmQuiroval->Qr_ConsigItens->close();
    TListaCadastro::closeEvent(event);
}

// ------------------------------------------------------------------ the entry

void RegistraJanelasConsignacao()
{
    RegistraEntradaMenu(QStringLiteral("Consignacao"), [](TFrm_principal&) {
        // Each opening creates a new window, so its title and its origin filter take the store
        // current at that moment. Nothing may use lista after ui::modal returns, because it has
        // freed itself by then.
        auto* lista = new TFrm_ConsultaConsignacao;
        lista->setWindowTitle(QStringLiteral("Consignação de produtos da empresa:  ") + TextoLojaTransferencia());
        lista->TFrameBase1->setCor(CorMarca);
        lista->TFrameBase1->PnlCor->setText(NomeMarca);
        // Its first showing loads the list once, pending consignments first.
        ui::modal(lista);   // the list frees itself when it closes
    });
}
