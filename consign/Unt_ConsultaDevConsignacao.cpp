/*
 * Lists one store's consignment returns with the current return's items below, and serves two
 * kinds of list, one-note and several-note, through a flag fixed at construction. Both kinds use
 * the same SQL text here, so alter and delete look at the current row's NDOCUM1 before they act on
 * it. The list query feeds the item grid, the editors, the NF-e text and the report header, so its
 * current row decides what each of them works on. For the report, MontaRelatorio creates the
 * labels and band callbacks, PreparaImpressao then fills the header and opens the item query, and
 * the callbacks add up the sums while the bands print.
 */
#include "consign/Unt_ConsultaDevConsignacao.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_CabDevConsignacao.h"
#include "consign/Unt_ConsultaDevConsignacao1.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDaLista.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/NotaConsignacaoNfe.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTableView>

TFrm_ConsultaDevConsignacao* Frm_ConsultaDevConsignacao = nullptr;

namespace {

// Joins each return to its origin store and keeps the rows of one store. It is an inner join, so a
// return whose LOJAORIG has no row in LOJA is left out. Nothing here tests NDOCUM1, so the
// condition does not separate one-note returns from several-note ones. It must stay above
// kSelectDevConsig, which is initialised from it.
const QString kCondicaoDevConsig = QStringLiteral("where CABDEVCONSIG.LOJAORIG = LOJA.CDLOJA and CABDEVCONSIG.LOJAORIG = :LOJA");
const QString kSelectDevConsig = QStringLiteral("select CABDEVCONSIG.*, LOJA.FANTASIA from CabDevConsig, Loja ") + kCondicaoDevConsig;

// The print needs this lookup for the destination store, because the list's join brings FANTASIA
// for the origin only.
QString FantasiaConsultaDevConsig(const QString& loja)
{
    return BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), DmQuiroval->DbQuiroval, loja);
}

} // namespace

TFrm_ConsultaDevConsignacao::TFrm_ConsultaDevConsignacao(QWidget* parent) : TFrm_ConsultaDevConsignacao(false, parent) {}

// The kind is const and set before the body runs, so titles, object name and later the report
// layout can all depend on it. Both kinds hand the same data module query to the base.
TFrm_ConsultaDevConsignacao::TFrm_ConsultaDevConsignacao(bool variasNotas, QWidget* parent)
    : TListaDaLoja(*DmQuiroval->Qr_DevConsig, QStringLiteral("LOJA"), parent), variasNotas_(variasNotas)
{
    // Only a one-note window registers itself in the global; a several-note window leaves it
    // alone.
    if (!variasNotas)
        Frm_ConsultaDevConsignacao = this;
    setObjectName(variasNotas ? QStringLiteral("Frm_ConsultaDevConsignacao1") : QStringLiteral("Frm_ConsultaDevConsignacao"));
    Tabela = QStringLiteral("CabDevConsig,Loja ");
    SqlLista = kSelectDevConsig + QStringLiteral(" order by CABDEVCONSIG.NDOCUM");
    // Ends in an open "order by ", so it is valid SQL only once a column has been appended.
    SqlOrdenada = kSelectDevConsig + QStringLiteral(" order by ");
    TituloBarra = QStringLiteral("Devolução de consignação ");
    // Field names are plain ASCII, while titles carry accents and signs such as "Nº", hence the
    // two different conversions.
    auto col = [](const char* campo, const char* titulo, int largura = 0) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    Colunas = {col("DTDOCUM", "Data", 105),
               col("NDOCUM", variasNotas ? "Nº Devolução" : "Devolução Nº", 117),
               col("NF", "N.F."),
               col("NFE", "NF-e"),
               col("VENDE", "Vende S/N"),
               col("NDOCUM1", "Nº da consignação", 164),
               col("LOJAORIG", "Origem", 65),
               col("FANTASIA", "Nome Fantasia"),
               col("LOJADEST", "Destino"),
               col("USUARIOCAD", "Cadastrado por", 135),
               col("DATACAD", "Data"),
               col("USUARIOALT", "Alterado por", 111),
               col("DATAALT", "Em"),
               col("ICMS", "ICMS %"),
               col("CFOP", "CFOP")};
    CampoChave = QStringLiteral("NDOCUM");
    CampoDescricao = QStringLiteral("NDOCUM");
    TabelaDocumento = QStringLiteral("CABDEVCONSIG");
    // FANTASIA is the one listed column that comes from LOJA; the others belong to CABDEVCONSIG. A
    // new column taken from another table needs an entry here too.
    TabelaDaColuna = {{QStringLiteral("FANTASIA"), QStringLiteral("LOJA")}};
    GridTop = 106;
    GridAltura = 305;
    Qr_Lista->setDisplayFormat(QStringLiteral("ICMS"), QStringLiteral(",0.00"));
    // The hint is left out only when the main window exists and its MostraHint is exactly "N";
    // with no main window it is set.
    if (!Frm_principal || Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("<b>Informação</b><br>Clique no título do campo para \r<br>colocar na ordem desejada"));

    CriaBotaoDuplicata(70);
    Panel1->setToolTip(QStringLiteral("Gera o arquivo texto da NF-e da devolução, que referencia a NF-e da consignação"));
    // The lambda reads the store and the row's number each time it is called, so the answer
    // follows the selection. toInt gives 0 when the text is empty or not a number.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(350, 70), [this] {
        return DocumentoEmitido{NotaEmitida::DevolucaoConsignacao, LojaAtual(),
                                TextoNaLinhaDaLista(*this, QStringLiteral("NDOCUM")).toInt()};
    });

    // The left join keeps an item whose product is gone from MERCAD, with an empty description.
    // TOTAL is worked out by the database to two decimals, for example 3 returned at 12.50 gives
    // 37.50. Ordering by NDOCUM1 after the product keeps lines of the same product in consignment
    // order.
    Qr_Itens = NovaConsulta("Qr_Itens",
                            QStringLiteral("select d.NDOCUM, d.CDMRC, m.DESCRMERC, d.QTDE_DEVOL, d.PRUNIT, "
                                           "cast(d.QTDE_DEVOL * d.PRUNIT as numeric(18,2)) as TOTAL from DEVCONSIG_ITENS d "
                                           "left join MERCAD m on m.CDMRC = d.CDMRC where d.NDOCUM = :NDOCUM "
                                           "order by d.CDMRC, d.NDOCUM1"));
    Qr_Itens->setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.00"));
    Qr_Itens->setDisplayFormat(QStringLiteral("TOTAL"), QStringLiteral(",0.00"));
    // The items follow the current return.
    dbg1 = CriaLinhasDaLista(this, Qr_Lista, Qr_Itens, "dbg1", QRect(1, 416, 912, 170),
                             {"NDOCUM", "CDMRC", "DESCRMERC", "QTDE_DEVOL", "PRUNIT", "TOTAL"},
                             {QStringLiteral("Devolução nº"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Qtde "), QStringLiteral("Pr. Venda R$"), QStringLiteral("Total R$")},
                             ModeloItens, [this] { CarregaItens(); });
    // The indexes follow the field list passed above: 0 is NDOCUM, 2 DESCRMERC, 4 PRUNIT and 5
    // TOTAL. Inserting a field there shifts them.
    dbg1->setColumnWidth(0, 113);
    dbg1->setColumnWidth(2, 361);
    dbg1->setColumnWidth(4, 118);
    dbg1->setColumnWidth(5, 74);
    if (Frm_principal)
        Frm_principal->CoresDoGrid(dbg1);
    ConsultasAoFechar = {DmQuiroval->Qr_DevConsig, DmQuiroval->Qr_ConsigDevItens, Qr_Itens};
}

TFrm_ConsultaDevConsignacao::~TFrm_ConsultaDevConsignacao()
{
    // The test matters when a second one-note window was opened after this one: the global then
    // points to the newer window and must not be cleared.
    if (Frm_ConsultaDevConsignacao == this)
        Frm_ConsultaDevConsignacao = nullptr;
}

void TFrm_ConsultaDevConsignacao::CarregaItens()
{
    // Closing comes before the early return, so an inactive or empty list leaves no items of the
    // previous return in the grid.
    Qr_Itens->close();
    if (!Qr_Lista->active() || Qr_Lista->eof())
        return;
    Qr_Itens->setParam(QStringLiteral("NDOCUM"), Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asString().trimmed());
    Qr_Itens->open();
}

// ------------------------------------------------------------------ the title click

QString TFrm_ConsultaDevConsignacao::CondicaoDaPesquisa() const
{
    // The same text as in the opening list, so a search by column title stays within the store.
    // The :LOJA parameter has to be bound for it as well.
    return kCondicaoDevConsig;
}

// Must name the same columns as kSelectDevConsig, since the grid, the editors and the print read
// their fields from whichever query filled the list.
QString TFrm_ConsultaDevConsignacao::CamposDaPesquisa() const
{
    return QStringLiteral("CABDEVCONSIG.*,LOJA.FANTASIA");
}

// ------------------------------------------------------------------ include and alter

TFrm_CabDevConsignacao* TFrm_ConsultaDevConsignacao::CriaEditor()
{
    // Virtual, so another kind of list can supply its own editor. The global is replaced at every
    // call and then points to the newest editor.
    return Frm_CabDevConsignacao = new TFrm_CabDevConsignacao;
}

// The editor is prepared with the list query and the current store first, then the list is
// reopened, and only then is the editor shown.
void TFrm_ConsultaDevConsignacao::TFrameBase1TbIncluirClick()
{
    TFrm_CabDevConsignacao* f = CriaEditor();
    f->PreparaInclusao(Qr_Lista, LojaAtual());
    ReabreLista();
    ui::modal(f);
}

void TFrm_ConsultaDevConsignacao::TFrameBase1TbAlterarClick()
{
    const bool vazia = !Qr_Lista->active() || Qr_Lista->isEmpty();
    // A return of a single consignment carries that consignment's number in its header; zero marks
    // a return of several notes.
    const bool umaNota = !vazia && Qr_Lista->fieldByName(QStringLiteral("NDOCUM1")).asInteger() != 0;
    // Each list accepts only its own kind. With NDOCUM1 = 57 the one-note list goes on and the
    // several-note list refuses; with 0 it is the other way round. On an empty list the one-note
    // window refuses at once, while the several-note window leaves the decision to ListaVazia.
    if (variasNotas_ ? (vazia ? ListaVazia() : umaNota) : (vazia || !umaNota)) {
        // Silent only for an empty several-note list, where ListaVazia has already been called. An
        // empty one-note list gets this same message.
        if (!vazia || !variasNotas_)
            AvisoUsuario(QStringLiteral("Esta devolução não pode ser alterada por está rotina."), QStringLiteral("OK"),
                         QStringLiteral("I"));
        return;
    }
    TFrm_CabDevConsignacao* f = CriaEditor();
    f->PreparaAlteracao(*Qr_Lista);
    ui::modal(f);
}

// ------------------------------------------------------------------ the deletion

void TFrm_ConsultaDevConsignacao::TFrameBase1TbExcluirClick()
{
    const bool vazia = !Qr_Lista->active() || Qr_Lista->isEmpty();
    const bool umaNota = !vazia && Qr_Lista->fieldByName(QStringLiteral("NDOCUM1")).asInteger() != 0;
    // The same test as for altering, so a row that this list cannot alter cannot be deleted from
    // it either.
    if (variasNotas_ ? (vazia ? ListaVazia() : umaNota) : (vazia || !umaNota)) {
        if (!vazia || !variasNotas_)
            AvisoUsuario(QStringLiteral("Esta devolução não pode ser excluída por está rotina."), QStringLiteral("OK"),
                         QStringLiteral("I"));
        return;
    }
    // The number is copied before the question, so the question and the deletion are sure to name
    // the same document.
    const int numero = Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asInteger();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir a devolução de consignação do documento ") + QString::number(numero)
                          + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = DmQuiroval->DbQuiroval.defaultTransaction();
    // The whole deletion runs in the default transaction. On an exception it is undone, the list
    // is reopened and the return keeps GravaTransacao from being reached. On success the changes
    // are saved before the list is reopened, so the list reads the final state.
    try {
        ExcluiDevConsignacao(t, numero);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        ReabreLista();
        return;
    }
    GravaTransacao(t);
    ReabreLista();
}

// ------------------------------------------------------------------ the NF-e text

void TFrm_ConsultaDevConsignacao::GeraNfeTxt()
{
    // The several-note list names the folder after a line break.
    nfe::GeraNfeDevolucaoConsignacao(*Qr_Lista, LojaAtual());
}

// ------------------------------------------------------------------ the print

bool TFrm_ConsultaDevConsignacao::PreparaImpressao()
{
    // MontaRelatorio must have run before this, because most labels are used without a test.
    // LblConsignacao and LblNfe are tested since the several-note layout never creates them.
    Query& c = *Qr_Lista;
    auto texto = [&c](const char* campo) { return c.fieldByName(QLatin1String(campo)).asString().trimmed(); };
    Query& itens = *DmQuiroval->Qr_ConsigDevItens;
    // The print has its own item query, ordered by description where the grid goes by code. It
    // brings every item column, including the NF of the several-note layout, and the product's OBS
    // under the alias OBSMERC, which the technical sheet band reads.
    AbreConsulta(itens,
                 QStringLiteral("select d.*, m.DESCRMERC, m.OBS as OBSMERC from DEVCONSIG_ITENS d "
                                "left join MERCAD m on m.CDMRC = d.CDMRC where d.NDOCUM = :PNDOCUM order by m.DESCRMERC"),
                 {{QStringLiteral("PNDOCUM"), texto("NDOCUM")}});
    if (QrLblEmpresa)
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    LblDocumento->setText(texto("NDOCUM"));
    LblData->setText(br::date(c.fieldByName(QStringLiteral("DTDOCUM")).asDate()));
    LblRepresentante->setText(BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                         DmQuiroval->DbQuiroval, texto("CDCOM")));
    LblOrigem->setText(texto("LOJAORIG") + QStringLiteral(" - ") + FantasiaConsultaDevConsig(texto("LOJAORIG")));
    LblDestino->setText(texto("LOJADEST") + QStringLiteral(" - ") + FantasiaConsultaDevConsig(texto("LOJADEST")));
    if (LblConsignacao)
        LblConsignacao->setText(texto("NDOCUM1"));
    LblNf->setText(texto("NF"));
    if (LblNfe)
        LblNfe->setText(texto("NFE"));
    const Field& icms = c.fieldByName(QStringLiteral("ICMS"));
    // A null rate prints as a lone "%", which keeps "not filled in" apart from a rate of zero.
    LblIcms->setText((icms.isNull() ? QString() : br::number(icms.asFloat(), 2)) + QStringLiteral("%"));
    LblCfop->setText(texto("CFOP"));
    LblObs->setText(c.fieldByName(QStringLiteral("OBS")).asString());
    // The short circuit means the question is asked only for the several-note list. Answering no
    // does not cancel the print, it only leaves the technical sheets out.
    fichaTecnica_ = variasNotas_
                    && AvisoUsuario(QStringLiteral("Imprimir ficha técnica ?"), QStringLiteral("SN"), QStringLiteral("P"));
    // Cleared here as well as after the summary, so a run that stopped before its summary leaves
    // nothing behind in the sums.
    somaQuantidade_ = 0;
    somaValor_ = Decimal(0, 2);
    somaItens_ = 0;
    return true;
}

// Builds one of two layouts according to the kind and keeps pointers to the labels whose text
// changes. The values come later, from PreparaImpressao and from the band callbacks.
void TFrm_ConsultaDevConsignacao::MontaRelatorio()
{
    const QString titulo = QStringLiteral("Relatório de devolução de consignacao de produtos entre empresas");
    report::Band& cab = CabecalhoDocumento(titulo, report::Paper::Letter, 180, 44, QStringLiteral("Página"));
    report::Report& r = QuickRep1;
    // One-note returns print their items in two narrow columns. The several-note layout takes the
    // full width, which it needs for the N.F. column and the technical sheet.
    r.columns = variasNotas_ ? 1 : 2;
    r.columnGap = variasNotas_ ? 0 : 4;
    cab.addLabel(titulo, 0, 24).fullWidth().alignCenter().bold();
    LblDocumento = Rotulado(cab, QStringLiteral("Documento"), 0, 80, 90);
    LblData = Rotulado(cab, QStringLiteral("Data da devolução"), 200, 80, 330);
    LblRepresentante = Rotulado(cab, QStringLiteral("Representante"), 440, 80, 550);
    LblOrigem = Rotulado(cab, QStringLiteral("Local de origem"), 0, 98, 120);
    LblDestino = Rotulado(cab, QStringLiteral("Local de destino"), 380, 98, 500);
    // Moves the "Nf nº" pair out of the way of the consignment number. One-note has the label at
    // 200 and the value at 250; several-note has them at 0 and 50.
    double x = 0;
    if (!variasNotas_) {
        LblConsignacao = Rotulado(cab, QStringLiteral("Consignação nº"), 0, 116, 120);
        x = 200;
    }
    LblNf = Rotulado(cab, QStringLiteral("Nf nº"), x, 116, x + 50);
    if (!variasNotas_)
        LblNfe = Rotulado(cab, QStringLiteral("NF-e"), 340, 116, 390);
    LblIcms = Rotulado(cab, QStringLiteral("ICMS"), 470, 116, 520);
    LblCfop = Rotulado(cab, QStringLiteral("CFOP"), 600, 116, 650);
    cab.addHLine(0, 140);
    if (variasNotas_) {
        // These positions repeat the field positions of the detail band below; change both
        // together.
        const std::pair<const char*, double> titulos[] = {
            {"Código", 0}, {"Descrição", 110}, {"N.F.", 420}, {"Qtde Dev.", 500}, {"Valor Total", 610}};
        for (const auto& [t, px] : titulos)
            cab.addLabel(QString::fromUtf8(t), px, 150).bold();
    } else {
        // One set of titles over each of the two columns.
        for (double base : {0.0, 370.0}) {
            // Positions are relative to the column: "Qtde" stands at 200 in the first and at 370 +
            // 200 = 570 in the second. A detail line ends at 305 + 60 = 365, just before the
            // second column begins at 370.
            const std::pair<const char*, double> titulos[] = {
                {"Código", 0}, {"Descrição", 70}, {"Qtde", 200}, {"Pr.Unit.", 245}, {"Total", 305}};
            for (const auto& [t, px] : titulos)
                cab.addLabel(QString::fromUtf8(t), base + px, 150).bold();
        }
    }
    cab.addHLine(0, 170);

    report::Band& linha = r.detail(*DmQuiroval->Qr_ConsigDevItens, 18);
    linha.name = QStringLiteral("DetalheItens");
    if (variasNotas_) {
        linha.addField(QStringLiteral("CDMRC"), 0, 0, 108);
        linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 300);
        linha.addField(QStringLiteral("NF"), 420, 0, 70);
        linha.addField(QStringLiteral("QTDE_DEVOL"), 500, 0, 80).alignRight();
        // A label and not a field, because the item query has no total column; the band's
        // beforePrint writes the value for each line.
        LblValorItem = &linha.addLabel(QString(), 610, 0, 100);
        LblValorItem->alignRight();
        // A child of the item line, so each product's technical sheet belongs to its own line. The
        // memo stretches to fit long texts.
        report::Band& ficha = linha.child(0);
        ficha.name = QStringLiteral("FichaTecnica");
        LblFichaTecnica = &ficha.addMemo(QString(), 110, 0, 600);
        LblFichaTecnica->stretch = true;
        ficha.beforePrint = [this](report::Band&, bool& imprime) {
            const QString obs = DmQuiroval->Qr_ConsigDevItens->fieldByName(QStringLiteral("OBSMERC")).asString().trimmed();
            // The band is dropped when the user declined the sheets or the product has no text, so
            // no blank space is left under the line.
            imprime = fichaTecnica_ && !obs.isEmpty();
            LblFichaTecnica->setText(imprime ? obs : QString());
        };
    } else {
        linha.addField(QStringLiteral("CDMRC"), 0, 0, 68);
        linha.addField(QStringLiteral("DESCRMERC"), 70, 0, 128);
        linha.addField(QStringLiteral("QTDE_DEVOL"), 200, 0, 40).alignRight();
        linha.addField(QStringLiteral("PRUNIT"), 245, 0, 55).format(QStringLiteral(",0.00")).alignRight();
        LblValorItem = &linha.addLabel(QString(), 305, 0, 60);
        LblValorItem->alignRight();
    }
    // Runs before each item line and does two jobs: it writes the line's value and feeds the three
    // sums. The sums are right only if it runs once per line. The same Decimal is printed and
    // added, so the total agrees with the printed lines.
    linha.beforePrint = [this](report::Band&, bool&) {
        Query& l = *DmQuiroval->Qr_ConsigDevItens;
        const double quantidade = l.fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat();
        const Decimal valor = ValorDaLinha(l, "PRUNIT", nullptr, "QTDE_DEVOL", 4);
        somaQuantidade_ += quantidade;
        SomaDaLinha(somaValor_, valor);
        ++somaItens_;
        LblValorItem->setText(FormataValorDaLinha(valor));
    };

    report::Band& sumario = r.summary(64);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    if (variasNotas_) {
        sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
        LblItens = &sumario.addLabel(QString(), 200, 4, 60);
        LblItens->alignRight();
    } else {
        sumario.addLabel(QStringLiteral("Itens :"), 0, 4).bold();
        LblItens = &sumario.addLabel(QString(), 60, 4, 60);
        LblItens->alignRight();
    }
    // Kept in a local and captured by the callback below, as nothing else writes to this label.
    auto* quantidade = &sumario.addLabel(QString(), 420, 4, 160);
    quantidade->alignRight();
    LblTotal = &sumario.addLabel(QString(), 600, 4, 110);
    LblTotal->alignRight();
    sumario.addLabel(QStringLiteral("Obs:"), 0, 26).bold();
    LblObs = &sumario.addMemo(QString(), 40, 26, 670);
    sumario.beforePrint = [this, quantidade](report::Band&, bool&) {
        // The count label means different things. For two lines with quantities 2 and 3, the
        // several-note summary shows 2 records and a separate quantity of 5, while the one-note
        // summary shows 5 after "Itens :" and leaves the quantity label empty.
        if (variasNotas_) {
            LblItens->setText(QString::number(somaItens_));
            quantidade->setText(Frm_principal ? Frm_principal->AplicaDecimal(somaQuantidade_) : br::number(somaQuantidade_, 2));
        } else {
            LblItens->setText(br::number(somaQuantidade_, 0));
            quantidade->setText(QString());
        }
        LblTotal->setText(FormataValorDaLinha(somaValor_));
    };
    // The sums start again for the next preview or print.
    sumario.afterPrint = [this](report::Band&, bool) {
        somaQuantidade_ = 0;
        somaValor_ = Decimal(0, 2);
        somaItens_ = 0;
    };
}

// ------------------------------------------------------------------ the entries

void RegistraJanelasDevolucaoConsignacao()
{
    // The window is created when the menu entry runs, not at registration. Its constructor
    // dereferences DmQuiroval, so the data module must exist by then.
    RegistraEntradaMenu(QStringLiteral("DevolucaoConsignacaoUmaNota"), [](TFrm_principal&) {
        (new TFrm_ConsultaDevConsignacao)->AbreDaLoja(QStringLiteral("Devolução de consignação de uma nota "));
    });
    RegistraEntradaMenu(QStringLiteral("DevolucaoConsignacaoVariasNotas"), [](TFrm_principal&) {
        (new TFrm_ConsultaDevConsignacao1)->AbreDaLoja(QStringLiteral("Devolução de consignação várias notas"));
    });
}
