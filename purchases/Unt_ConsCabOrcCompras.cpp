/*
 * Shows the purchase quotes of the current store and lets the user add, change, delete, print or
 * export the one under the cursor. Qr_Lista is the shared state: the handlers take NORCA or the
 * whole header from its current row, so the cursor position decides which quote they act on.
 * Adding and changing run a modal editor, and afterwards the list is reopened and put back on the
 * edited number. Printing first needs the layout that creates the labels, then fills them from the
 * current row and from two queries for the store and the items. The export builds a spreadsheet,
 * writes it to a temporary folder and opens it in an external program.
 */
#include "purchases/Unt_ConsCabOrcCompras.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/ProgramasExternos.h"
#include "core/Unt_FrameBase.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/OrcamentosCompra.h"
#include "purchases/Unt_CabOrcCompras.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

TFrm_ConsCabOrcCompras* Frm_ConsCabOrcCompras = nullptr;

namespace {

// The left join keeps a quote in the list even when its supplier has no FORNEC row. The editor and
// the printed quote read FRETE, OBS, CDTRANSP and PRAZO1 to PRAZO12 by name from this result, so
// CABORCCOMPRA.* cannot be narrowed to the visible columns.
const QString kSelectOrcCompras = QStringLiteral(
    "select CABORCCOMPRA.*, FORNEC.FANTASIAFORNEC from CABORCCOMPRA left join FORNEC on FORNEC.CDFRN = CABORCCOMPRA.CDFRN "
    "where CABORCCOMPRA.CDLOJA = :CDLOJA");

// Gives an empty text when the main window or its store box does not exist, so the editor titles
// then simply end without a store name.
QString TextoEmpresaConsOrcCompras()
{
    return Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
}

} // namespace

TFrm_ConsCabOrcCompras::TFrm_ConsCabOrcCompras(QWidget* parent)
    : TListaDaLoja(*new Query(DmQuiroval->DbQuiroval), QStringLiteral("CDLOJA"), parent)
{
    setObjectName(QStringLiteral("Frm_ConsCabOrcCompras"));
    // The query was created without a parent just to be passed to the base class; from here on
    // this window owns it and Qt deletes both together.
    Qr_Lista->setParent(this);
    Qr_Lista->setObjectName(QStringLiteral("Qr_CabOrcCompras"));
    Tabela = QStringLiteral("fornec,CabOrcCompra ");
    SqlLista = kSelectOrcCompras;
    // The text stops right after "order by " and is not valid SQL until a sort column is appended.
    SqlOrdenada = kSelectOrcCompras + QStringLiteral(" order by ");
    TituloBarra = QStringLiteral("Orçamentos ");
    Colunas = {{QStringLiteral("NORCA"), QStringLiteral("Orçamento")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 720},
               {QStringLiteral("DTORCA"), QStringLiteral("Data"), 119}};
    CampoChave = QStringLiteral("NORCA");
    CampoDescricao = QStringLiteral("NORCA");
    TabelaDocumento = QStringLiteral("CABORCCOMPRA");
    // FANTASIAFORNEC comes from the joined supplier table, unlike the other two columns, which
    // belong to CABORCCOMPRA.
    TabelaDaColuna = {{QStringLiteral("FANTASIAFORNEC"), QStringLiteral("FORNEC")}};

    TblistarExcel = new TBotaoPainel(QStringLiteral("Excel"), TFrameBase1);
    TblistarExcel->setObjectName(QStringLiteral("Tblistar"));
    TblistarExcel->setCor(QColor(0xC0, 0xDC, 0xC0));
    TblistarExcel->setGeometry(700, 4, 80, 40);
    // Held but not shown in the standard layout: shown it would lie over "Alterar" and "Excluir".
    TblistarExcel->hide();
    connect(TblistarExcel, &TBotaoPainel::clicked, this, &TFrm_ConsCabOrcCompras::TblistarClick);

    // SEQCADASTRO fixes the order of the printed items, and the left join keeps an item whose
    // product is no longer in MERCAD.
    Qr_MercOrcCompras = NovaConsulta("Qr_MercOrcCompras", QStringLiteral("select m.*, d.DESCRMERC, d.CDUND from MERCORCCOMPRA m "
                                                                         "left join MERCAD d on d.CDMRC = m.CDMRC "
                                                                         "where m.NORCA = :NORCA order by m.SEQCADASTRO"));
    QryEmpresa = NovaConsulta("QryEmpresa", QStringLiteral("select L.*, B.BAIRRO, C.CIDADE from LOJA L "
                                                           "left join BAIRRO B on B.CODBAI = L.CODBAI "
                                                           "left join CIDADE C on C.CODCID = L.CODCID where L.CDLOJA = :CDLOJA"));
}

TFrm_ConsCabOrcCompras::~TFrm_ConsCabOrcCompras()
{
    // Another window may have taken over the global pointer since this one was opened, so it is
    // cleared only while it still points here.
    if (Frm_ConsCabOrcCompras == this)
        Frm_ConsCabOrcCompras = nullptr;
}

// ------------------------------------------------------------------ the title click

QString TFrm_ConsCabOrcCompras::CondicaoDaPesquisa() const
{
    // Tabela names the two tables without a join, so this condition has to link them; otherwise
    // each quote would pair with every supplier. A quote without a matching supplier does not meet
    // it, although the left join of the normal list keeps that quote.
    return QStringLiteral("where CABORCCOMPRA.CDFRN = FORNEC.CDFRN and CABORCCOMPRA.CDLOJA = :CDLOJA");
}

QString TFrm_ConsCabOrcCompras::CamposDaPesquisa() const
{
    return QStringLiteral("CabOrcCompra.*,fornec.fantasiaFornec");
}

// ------------------------------------------------------------------ include, alter, delete

void TFrm_ConsCabOrcCompras::AbreEditor(bool inclusao)
{
    auto* f = Frm_CabOrcCompras = new TFrm_CabOrcCompras;
    if (inclusao) {
        f->setWindowTitle(QStringLiteral("Inclusão de orçamento da empresa: ") + TextoEmpresaConsOrcCompras());
        f->Edt_CdLoja->setText(LojaAtual());
    } else {
        Query& q = *Qr_Lista;
        auto texto = [&q](const QString& c) { return q.fieldByName(c).asString().trimmed(); };
        f->setWindowTitle(QStringLiteral("Alteração de orçamento da empresa ") + TextoEmpresaConsOrcCompras());
        f->NumeroGravado = q.fieldByName(QStringLiteral("NORCA")).asInteger();
        // Keeps the header as the list read it, under its NORCA key. The query must still stand on
        // the chosen row here, as it must for the fields copied below.
        f->LidoOrcamento.Guarda(QStringLiteral("CABORCCOMPRA"), {{QStringLiteral("NORCA"), f->NumeroGravado}}, q);
        f->LblOrcamento->setText(QString::number(f->NumeroGravado));
        // A quote without a valid date leaves the editor's own initial date in place.
        if (q.fieldByName(QStringLiteral("DTORCA")).asDate().isValid())
            f->Dtp_Data->setDate(q.fieldByName(QStringLiteral("DTORCA")).asDate());
        f->Edt_Frete->setText(br::formatFloat(QStringLiteral("###,##0.00"), q.fieldByName(QStringLiteral("FRETE")).asFloat()));
        f->Edt_CdLoja->setText(texto(QStringLiteral("CDLOJA")));
        f->Edt_Obs->setText(texto(QStringLiteral("OBS")));
        f->Edt_Fornec->setText(texto(QStringLiteral("CDFRN")));
        f->Edt_Transp->setText(texto(QStringLiteral("CDTRANSP")));
        // The edits count from 0 and the columns from 1: index 0 takes PRAZO1 and index 11 takes
        // PRAZO12.
        for (int i = 0; i < 12; ++i)
            f->Edt_prazo[i]->setText(texto(QStringLiteral("PRAZO%1").arg(i + 1)));
    }
    f->TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(inclusao);
    // Called while the editor is still open. Printing works on the list's current row, so the list
    // is reopened to include what was just saved and must find the number first; if it does not,
    // nothing is printed rather than some other quote. The lambda holds this window, which
    // outlives the editor deleted below.
    f->Imprime = [this](int numero) {
        protegido([&] {
            ReabreLista();
            if (Qr_Lista->locate(QStringLiteral("NORCA"), numero))
                TFrameBase1TbListarClick();
        });
    };
    ui::modal(f);
    // Has to be read between the end of the modal run and the delete. When it is not above zero
    // there is no quote to look for, and the cursor stays where the reopening leaves it.
    const int numero = f->NumeroGravado;
    delete f;
    protegido([&] {
        ReabreLista();
        if (numero > 0)
            Qr_Lista->locate(QStringLiteral("NORCA"), numero);
    });
}

void TFrm_ConsCabOrcCompras::TFrameBase1TbIncluirClick()
{
    AbreEditor(true);
}

void TFrm_ConsCabOrcCompras::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    AbreEditor(false);
}

void TFrm_ConsCabOrcCompras::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    const int numero = Qr_Lista->fieldByName(QStringLiteral("NORCA")).asInteger();
    Transaction& t = Qr_Lista->transaction();
    QString recusa;
    // Tells a check that found no objection from one that never finished. Both leave recusa empty,
    // but lido turns true only after the check has returned, so a failed check leads neither to
    // the question nor to the deletion.
    bool lido = false;
    protegido([&] {
        recusa = RecusaExclusaoOrcamentoCompra(t, numero);
        lido = true;
    });
    if (lido && !recusa.isEmpty())
        AvisoUsuario(recusa, QStringLiteral("OK"), QStringLiteral("I"));
    // The question comes last in the condition, so it is asked only when the check was completed
    // and gave no refusal.
    if (lido && recusa.isEmpty() &&
        AvisoUsuario(QStringLiteral("Deseja excluir o orçamento número: ") + QString::number(numero) + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P"))) {
        try {
            // Deletion and commit share one try block: an exception from either goes to the
            // rollback, on the same transaction the list uses.
            ExcluiOrcamentoCompra(t, numero);
            GravaTransacao(t);
        } catch (const std::exception& e) {
            DesfazTransacao(t, e);
        }
        // Also runs after a failed deletion, so the list shows what is really stored.
        protegido([&] { ReabreLista(); });
    }
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

// ------------------------------------------------------------------ the printed quote

bool TFrm_ConsCabOrcCompras::PreparaImpressao()
{
    // Works on the row under the cursor and writes to labels that MontaRelatorio creates, so the
    // layout must have been built before; only QrLblEmpresa is checked for null.
    Query& q = *Qr_Lista;
    const int numero = q.fieldByName(QStringLiteral("NORCA")).asInteger();
    QryEmpresa->close();
    QryEmpresa->setParam(QStringLiteral("CDLOJA"), LojaAtual());
    QryEmpresa->open();
    Qr_MercOrcCompras->close();
    Qr_MercOrcCompras->setParam(QStringLiteral("NORCA"), numero);
    Qr_MercOrcCompras->open();
    // With no store row the query is already at its end after opening, and each field then gives
    // an empty text instead of being read.
    auto loja = [this](const char* c) {
        return QryEmpresa->eof() ? QString() : QryEmpresa->fieldByName(QLatin1String(c)).asString().trimmed();
    };
    if (QrLblEmpresa)
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    LblEndereco1->setText(loja("ENDERECO") + QStringLiteral(", nº ") + loja("NUMERO") + QStringLiteral(", ") + loja("COMPLEMENTO"));
    LblEndereco2->setText(loja("BAIRRO") + QStringLiteral(" CEP ") + loja("CEP"));
    LblEndereco3->setText(loja("CIDADE") + QStringLiteral(" - ") + loja("ESTADO"));
    auto fone = [](const QString& t) { return t.isEmpty() ? QString() : FormataTelefone(t); };
    LblTelefone->setText(QStringLiteral("Telefone: ") + fone(loja("TELEFONE")) + QStringLiteral(" Fax:") + fone(loja("FAX")));
    LblNumero->setText(QString::number(numero));
    LblData->setText(br::date(q.fieldByName(QStringLiteral("DTORCA")).asDate()));
    LblFornecedor->setText(q.fieldByName(QStringLiteral("FANTASIAFORNEC")).asString());
    QStringList prazos;
    for (int i = 1; i <= 12; ++i)
        prazos << q.fieldByName(QStringLiteral("PRAZO%1").arg(i)).asString();
    // Empty terms still take part in the join, and only the outer blanks are trimmed. Terms 30 and
    // 60 followed by ten empty ones print as "30  60"; 30, empty, 90 keeps a gap of four blanks
    // between the numbers.
    LblPrazos->setText(prazos.join(QStringLiteral("  ")).trimmed());
    LblObs->setText(q.fieldByName(QStringLiteral("OBS")).asString());
    return true;
}

void TFrm_ConsCabOrcCompras::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    report::Band& cab = CabecalhoDocumento(QStringLiteral("Orçamento"), report::Paper::Letter, 260, 24);
    cab.name = QStringLiteral("BandaCabecalho");
    cab.addLabel(QStringLiteral("Orçamento"), 0, 56).fullWidth().alignCenter().bold();
    // The address is kept because the text is only known for each quote: PreparaImpressao fills
    // this label and the ones below through their pointers.
    LblEndereco1 = &cab.addLabel(QString(), 0, 76);
    LblEndereco2 = &cab.addLabel(QString(), 0, 92);
    LblEndereco3 = &cab.addLabel(QString(), 0, 108);
    LblTelefone = &cab.addLabel(QString(), 0, 124);
    // Puts the value 150 to the right of its caption, so the date captioned at 300 starts at 450.
    // The pointer is taken by reference so that the member itself is set.
    auto par = [&cab](const QString& titulo, double x, double y, report::Label*& valor) {
        valor = Rotulado(cab, titulo, x, y, x + 150);
    };
    par(QStringLiteral("Orçamento nº :"), 0, 148, LblNumero);
    par(QStringLiteral("Data do orçamento :"), 300, 148, LblData);
    par(QStringLiteral("Fornecedor:"), 0, 166, LblFornecedor);
    // The one caption longer than the others' room: its value starts past it.
    LblPrazos = Rotulado(cab, QStringLiteral("Prazos transportador(Dias)"), 0, 184, 180);
    par(QStringLiteral("Observação :"), 0, 202, LblObs);
    // These positions repeat those of the detail fields below, so a column has to be moved in both
    // places.
    const std::pair<const char*, double> titulos[] = {{"Item", 0}, {"Código", 50}, {"Código", 170}, {"Descrição", 260}, {"Qtde", 660}};
    for (const auto& [texto, x] : titulos)
        cab.addLabel(QString::fromUtf8(texto), x, 232).bold();
    cab.addHLine(0, 252);
    report::Band& linha = r.detail(*Qr_MercOrcCompras, 18);
    linha.name = QStringLiteral("BandaDetalhe");
    // Each width ends 5 or more before the next column: 0 + 45 leaves 5 before 50, and 260 + 390
    // leaves 10 before 660.
    linha.addField(QStringLiteral("SEQCADASTRO"), 0, 0, 45);
    linha.addField(QStringLiteral("CDMRC"), 50, 0, 115);
    linha.addField(QStringLiteral("COR"), 170, 0, 85);
    linha.addField(QStringLiteral("DESCRMERC"), 260, 0, 390);
    linha.addField(QStringLiteral("QTDE"), 660, 0, 80).alignRight();
    report::Band& sumario = r.summary(12);
    sumario.name = QStringLiteral("BandaSumario");
    sumario.addHLine(0, 4);
}

// ------------------------------------------------------------------ the supply authorisation

void TFrm_ConsCabOrcCompras::TblistarClick()
{
    // No quote is current on an empty list: there is nothing to authorise.
    if (ListaVazia())
        return;
    const int numero = Qr_Lista->fieldByName(QStringLiteral("NORCA")).asInteger();
    protegido([&] {
        // Built before the folder is created, so a quote that cannot be assembled leaves no empty
        // folder behind.
        const PlanilhaOrcamento p = MontaAutorizacaoFornecimento(Qr_Lista->transaction(), numero, LojaAtual());
        // A folder of this user only, under a name no one can guess; the spreadsheet program opens
        // the file later, so the folder stays.
        QTemporaryDir pasta(QDir::temp().filePath(QStringLiteral("tolvar-af-XXXXXX")));
        if (!pasta.isValid()) {
            AvisoUsuario(QStringLiteral("Não foi possível criar a pasta temporária da planilha."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            return;
        }
        // Without this the folder and the file would be deleted as soon as the lambda ends,
        // possibly before the spreadsheet program has read them.
        pasta.setAutoRemove(false);
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("AF %1.xlsx").arg(numero));
        QString erro;
        if (!GravaPlanilhaXlsx(p, arquivo, &erro)) {
            AvisoUsuario(erro, QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        // Set only once the file is written, and it stays set even if the program does not open; a
        // failed write leaves the previous path.
        ArquivoPlanilha = arquivo;
        if (!AbreArquivoExterno(arquivo, QStringLiteral("planilha")))
            AvisoUsuario(QStringLiteral("A planilha foi gravada em ") + arquivo +
                             QStringLiteral(", mas o programa de planilhas não pôde ser aberto."),
                         QStringLiteral("OK"), QStringLiteral("I"));
    });
}

// ------------------------------------------------------------------ the entry

void RegistraJanelasOrcamentosCompra()
{
    // Each run builds a new window and sets the global pointer before AbreDaLoja, so code reached
    // from there already finds it.
    RegistraEntradaMenu(QStringLiteral("OrcamentoFornecedores"), [](TFrm_principal&) {
        (Frm_ConsCabOrcCompras = new TFrm_ConsCabOrcCompras)->AbreDaLoja(QStringLiteral("Orçamento de fornecedores "));
    });
}
