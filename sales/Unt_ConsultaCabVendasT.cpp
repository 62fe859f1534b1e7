/*
 * Lists the current store's CABVENDAST sales whose TBOLETO is 'T' and lets the user add, change,
 * delete and print them. Adding and changing hand over to a modal header form, and deleting runs
 * inside the data module's shared transaction, which is committed or rolled back here. Changing
 * and deleting first pass VerSeTemParcelaQuitada, which tells the user itself when it refuses. The
 * printed sheet is laid out once in the constructor, and PreparaFicha must fill its queries and
 * company label before each preview. The menu entries at the end create the list and a separate
 * report as modal windows.
 */
#include "sales/Unt_ConsultaCabVendasT.h"
#include "sales/RegrasVendas.h"

#include "core/Autorizacao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Usuarios.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/LancamentoVendaAgencia.h"
#include "sales/Unt_DetalhesCabVendasT.h"
#include "sales/Unt_RelBoletoVendas1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// Set by the menu entry when it opens the list and reset by the destructor, so it is null while no
// list exists.
TFrm_ConsultaCabVendasT* Frm_ConsultaCabVendasT = nullptr;

namespace {

// The left joins keep a sale in the list when its representative or client row is missing. The
// text ends in the where clause, so an order by can be appended to it directly.
const QString kSelectConsVendasT = QStringLiteral(
    "select CABVENDAST.*, COMIS.NOMECOMIS, CLIENTES.FANTASIA, CLIENTES.CGC, CLIENTES.INSCEST, CLIENTES.FONERES, "
    "CLIENTES.COMPLEMENTO, CLIENTES.NUMERO, CLIENTES.LOGRADOURO, CLIENTES.ENDRES, CLIENTES.CEPRES, CLIENTES.TELEF1, "
    "CLIENTES.CIDRES, CLIENTES.BAIRES, CLIENTES.ESTRES from CABVENDAST left join COMIS on COMIS.CDCOM = CABVENDAST.CDCOM "
    "left join CLIENTES on CLIENTES.CDCLIE = CABVENDAST.CDCLIE where CABVENDAST.TBOLETO = 'T' "
    "and CABVENDAST.CDLOJA = :CdLoja");

// Read from the main window at each call. The guard, the deletion and the sheet therefore take the
// store at that moment, while the list's own parameter is set once in the constructor.
QString LojaConsVendasT()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// The text selected in the company combo, used for window titles; the queries filter on the code
// from LojaConsVendasT instead.
QString CaixaConsVendasT()
{
    return Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString();
}

void AvisoConsVendasT(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// The list's words for what blocks a change or a deletion of the sale.
void AvisaBloqueioConsVendasT(const QString& bloqueio)
{
    // The received-instalment block is swapped for a longer text that also points to the view
    // button; any other block is shown in the words it came with.
    AvisoConsVendasT(bloqueio == kBloqueioRecebidaAgencia
                         ? QStringLiteral("Já existe parcela liquidada para esta venda. Alteração e exclusão não permitidas. "
                                          "Para consultar esta venda clique no botão visualizar. ")
                         : bloqueio);
}

} // namespace

TFrm_ConsultaCabVendasT::TFrm_ConsultaCabVendasT(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Cabvendast, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaCabVendasT"));
    // Carries the same two joins as the select, so that the CLIENTES. and COMIS. prefixes returned
    // by ColunaPesquisa have a table to refer to.
    Tabela = QStringLiteral("CabVendasT left join clientes on clientes.cdclie = CabVendasT.cdclie "
                            "left join comis on comis.cdcom = CabVendasT.cdcom");
    CampoChave = QStringLiteral("NBOLETO");
    CampoDescricao = QStringLiteral("NBOLETO");
    TituloBarra = QStringLiteral("Vendas realizadas ");
    SqlLista = kSelectConsVendasT;
    // Left open after "order by": a column name has to be appended before this text is valid SQL.
    SqlOrdenada = kSelectConsVendasT + QStringLiteral(" order by ");
    ParametrosLista = {{QStringLiteral("CdLoja"), LojaConsVendasT()}};
    // Titles are decoded as UTF-8 because they hold accented letters; field names are plain ASCII,
    // so Latin-1 is enough for them.
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    // The position in this list is the index ColunaPesquisa looks up, so each entry's field must
    // belong to the table that method prefixes it with.
    Colunas = {col("DTVND", "Data da venda"),   col("NBOLETO", "Nº da venda"),   col("NF", "NF"),
               col("TOTBOLETO", "Total"),       col("FANTASIA", "Cliente"),      col("NOMECOMIS", "Representante"),
               col("PERCCOMIS", "Comissão (%)"), col("USUARIOCAD", "Incluído por"), col("DATACAD", "Em"),
               col("USUARIOALT", "Alterado por"), col("DATAALT", "Em")};
    FormataMoedaDaLinha(*Qr_Lista, {"TOTBOLETO", "PERCCOMIS"});

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 590, 700, 20);
    LblStatus->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblStatus->hide();
    // Only prepared here; PreparaFicha sets the store and opens it before each printing.
    QryEmpresa = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    QryEmpresa->setObjectName(QStringLiteral("QryEmpresa"));
    QryEmpresa->setSql(QStringLiteral(
        "select LOJA.ESTADO, LOJA.ENDERECO, LOJA.COMPLEMENTO, LOJA.NUMERO, LOJA.CEP, LOJA.TELEFONE, LOJA.FAX, "
        "BAIRRO.BAIRRO, CIDADE.CIDADE from LOJA left join BAIRRO on BAIRRO.CODBAI = LOJA.CODBAI "
        "left join CIDADE on CIDADE.CODCID = LOJA.CODCID where LOJA.CDLOJA = :cdloja"));
    // Must run before any printing, because it creates LblFichaEmpresa, which PreparaFicha writes
    // to.
    MontaFicha();
    resize(922, 618);
}

// The global is cleared only while it still points to this list, so destroying an old list cannot
// wipe the pointer to a newer one.
TFrm_ConsultaCabVendasT::~TFrm_ConsultaCabVendasT()
{
    if (Frm_ConsultaCabVendasT == this)
        Frm_ConsultaCabVendasT = nullptr;
}

// The queries belong to the data module and outlive this window, so they are closed here instead
// of staying open behind it. The object is freed with deleteLater because its own close event is
// still running; whoever opened the list must not use it after the modal call returns.
void TFrm_ConsultaCabVendasT::closeEvent(QCloseEvent* event)
{
    TListaCadastro::closeEvent(event);
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Cabvendast, DmQuiroval->Qr_Mercvendast, DmQuiroval->Qr_MeioPg, DmQuiroval->Qr_Conta})
            if (q)
                q->close();
    deleteLater();
}

QString TFrm_ConsultaCabVendasT::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    if (campo == QLatin1String("FANTASIA"))
        return QStringLiteral("CLIENTES.") + campo;
    if (campo == QLatin1String("NOMECOMIS"))
        return QStringLiteral("COMIS.") + campo;
    return QStringLiteral("CABVENDAST.") + campo;
}

// Returns 0 when the list is closed, past its end or not on a row, so callers must treat 0 as "no
// sale".
int TFrm_ConsultaCabVendasT::VendaAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->eof() || Qr_Lista->recNo() < 0)
        return 0;
    return Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asInteger();
}

// True means the sale may be changed or deleted. The finance rows are checked first and the fiscal
// note second, and the first obstacle found is told to the user, so callers just stop on false
// without a message of their own.
bool TFrm_ConsultaCabVendasT::VerSeTemParcelaQuitada()
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // A key with number 0 names no sale, so there is nothing to protect and the check passes.
    const ChaveVendaAgencia chave = LeChaveVendaAgencia(t, LojaConsVendasT(), VendaAtual());
    if (chave.numero == 0)
        return true;
    // Any received receivable of what the sale's save posted, whatever its title number; and a
    // paid payable of the representative.
    const QString bloqueio = BloqueioDaVendaAgencia(t, chave);
    if (!bloqueio.isEmpty()) {
        AvisaBloqueioConsVendasT(bloqueio);
        return false;
    }
    // Without a note number on the sale the lookup in CABNOTAFISCAL is skipped.
    if (chave.notaFiscal.isEmpty())
        return true;
    // One row is enough to block, hence "first 1". A CABNOTAFISCAL row whose NF is still null does
    // not count as an issued note.
    const QVariantMap nota = BuscaLinha(DmQuiroval->DbQuiroval,
                                        QStringLiteral("select first 1 NBOLETO from CABNOTAFISCAL where CDLOJA = :CDLOJA "
                                                       "and NBOLETO = :NBOLETO and NF is not null"),
                                        {{QStringLiteral("CDLOJA"), chave.loja}, {QStringLiteral("NBOLETO"), chave.numero}});
    if (!nota.isEmpty()) {
        AvisoConsVendasT(QStringLiteral("Esta venda já emitiu nota fiscal. Alteração e exclusão não permitidas. "
                                        "Se desejar consultar esta venda clique no botão visualizar. "));
        return false;
    }
    return true;
}

// The QPointer turns null if the form is destroyed while it is shown, and deleting null does
// nothing; otherwise the form is freed here. Either way the caller must not touch the pointer
// afterwards.
void TFrm_ConsultaCabVendasT::MostraCabecalho(TFrm_DetalhesCabVendasT* cabecalho)
{
    QPointer<TFrm_DetalhesCabVendasT> guarda(cabecalho);
    ui::modal(cabecalho);
    delete guarda.data();
}

void TFrm_ConsultaCabVendasT::TFrameBase1TbIncluirClick()
{
    // The next number shown only: the save takes it.
    const int proximo = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select SEQVENDAST from CONFIG"), {})
                            .value(QStringLiteral("SEQVENDAST"))
                            .toInt()
                        + 1;
    auto* f = Frm_DetalhesCabVendasT = new TFrm_DetalhesCabVendasT;
    f->setWindowTitle(QStringLiteral("Inclusão de vendas de terceiros da empresa: ") + CaixaConsVendasT());
    f->IncluiDocumento(Qr_Lista);
    // SEQVENDAST plus one: a stored 41 shows 42, and a missing or null value converts to 0 and
    // shows 1. Another user may save first, so the number finally stored can differ from this
    // label.
    f->LblBoleto->setText(QString::number(proximo));
    MostraCabecalho(f);
}

// The empty-list test comes first, so the guard is not run without a current row. The header works
// on the list's own query, which is why the list is restored afterwards.
void TFrm_ConsultaCabVendasT::TFrameBase1TbAlterarClick()
{
    if (ListaVazia() || !VerSeTemParcelaQuitada())
        return;
    // Kept before the header opens, because the list's query may be closed or on another row by
    // the time the header returns.
    const int venda = VendaAtual();
    auto* f = Frm_DetalhesCabVendasT = new TFrm_DetalhesCabVendasT;
    f->setWindowTitle(QStringLiteral("Alteração de vendas de terceiros da empresa: ") + CaixaConsVendasT());
    // Becomes true only after AbreDocumento has returned without an exception, and so decides
    // whether the form is shown or discarded.
    bool aberto = false;
    protegido([&] {
        f->AbreDocumento(*Qr_Lista);
        aberto = true;
    });
    if (aberto)
        MostraCabecalho(f);
    else
        delete f;
    // Reopens the list if the header left it closed, then puts the cursor back on the sale that
    // was being changed.
    protegido([&] {
        if (!Qr_Lista->active())
            ReabreLista();
        Qr_Lista->locate(QStringLiteral("NBOLETO"), venda);
    });
}

void TFrm_ConsultaCabVendasT::TFrameBase1TbExcluirClick()
{
    // The deletion removes finance rows: the sales list's right and supervisor, the user logged in.
    if (!Frm_principal || !Frm_principal->DireitoLiberado(kDireitoExcluiVenda.principal, kDireitoExcluiVenda.menu,
                                                          kDireitoExcluiVenda.submenu)) {
        AvisoConsVendasT(QStringLiteral("Para excluir fale com a gerência."));
        return;
    }
    if (ListaVazia())
        return;
    // Asked only once the user's right is confirmed and the list has a row, so a supervisor is not
    // called for a deletion that could not start.
    if (!PedeAutorizacao(5)) {
        AvisoConsVendasT(QStringLiteral("Exclusão não autorizada"));
        return;
    }
    if (!VerSeTemParcelaQuitada())
        return;
    // Read once, so the number named in the question is the same one that is deleted.
    const int venda = VendaAtual();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o boleto de venda nº %1 ?").arg(venda), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    LblStatus->setText(QStringLiteral("STATUS: Aguarde, o sistema está excluindo a venda e atualizando estoque !"));
    LblStatus->show();
    // Paints the label at once; the deletion that follows keeps this thread busy, and an ordinary
    // update would wait until it ended.
    LblStatus->repaint();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        // Posts its changes in the shared transaction, which stays open until the commit below.
        // Both handlers roll back and return, so the commit is reached only when nothing was
        // thrown.
        ExcluiVendaAgencia(t, LojaConsVendasT(), venda, DmQuiroval->UsuarioLogado);
    } catch (const ErroFinanceiro& e) {
        // Received or paid at another workstation while the question waited.
        DesfazTransacao(t);
        LblStatus->hide();
        // Uses the same wording as the guard, so a block found this late reads like one found
        // before the question.
        AvisaBloqueioConsVendasT(e.mensagem());
        protegido([&] { ReabreLista(); });
        return;
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        LblStatus->hide();
        protegido([&] { ReabreLista(); });
        return;
    }
    // The commit comes before the list is reopened, so the refreshed rows already lack the deleted
    // sale.
    GravaTransacao(t);
    protegido([&] { ReabreLista(); });
    LblStatus->hide();
}

// ------------------------------------------------------------------ the sheet

bool TFrm_ConsultaCabVendasT::PreparaFicha()
{
    // An empty list returns false and the caller then skips the preview. Otherwise the
    // instalments, the items and the company row are loaded for the current sale.
    if (ListaVazia())
        return false;
    const QString loja = LojaConsVendasT();
    const int venda = VendaAtual();
    // The query object is shared through the data module, so its text and parameters are set again
    // each time instead of trusting what it last held.
    Query& parcelas = *DmQuiroval->Qr_Parcvendast;
    parcelas.close();
    // The account is matched on its code and on the store. Both conditions sit in the join and not
    // in the where clause, so an instalment without an account is still printed, with that column
    // empty.
    parcelas.setSql(QStringLiteral(
        "select PARCVENDAST.*, MEIOPGTO.DESCRMEIO, CONTA.DESCRCONTA from PARCVENDAST "
        "left join MEIOPGTO on MEIOPGTO.CDMPG = PARCVENDAST.CDMPG left join CONTA on CONTA.CODCONTA = PARCVENDAST.CODCONTA "
        "and CONTA.CDLOJA = PARCVENDAST.CDLOJA where PARCVENDAST.NBOLETO = :NBOLETO and PARCVENDAST.CDLOJA = :CDLOJA "
        "order by PARCVENDAST.NPARCELA"));
    parcelas.setParam(QStringLiteral("NBOLETO"), venda);
    parcelas.setParam(QStringLiteral("CDLOJA"), loja);
    parcelas.open();
    Query& itens = *DmQuiroval->Qr_Mercvendast;
    // A failed item query leaves the sheet without items.
    try {
        itens.close();
        // These are inner joins: an item whose product is missing from MERCAD does not appear.
        // TIPOOPER 'T' restricts the result to this kind of sale, as the number and store alone do
        // not state it.
        itens.setSql(QStringLiteral(
            "select MERCVENDAST.*, MERCAD.DESCRMERC from MERCVENDAST join MERCAD on MERCAD.CDMRC = MERCVENDAST.CDMRC "
            "join LOJA on LOJA.CDLOJA = MERCVENDAST.CDLOJA where MERCVENDAST.TIPOOPER = 'T' "
            "and MERCVENDAST.NBOLETO = :NBOLETO and MERCVENDAST.CDLOJA = :CDLOJA order by MERCVENDAST.ITEM"));
        itens.setParam(QStringLiteral("NBOLETO"), venda);
        itens.setParam(QStringLiteral("CDLOJA"), loja);
        itens.open();
    } catch (const std::exception&) {
        itens.close();
    }
    QryEmpresa->close();
    QryEmpresa->setParam(QStringLiteral("cdloja"), loja);
    QryEmpresa->open();
    // The label holds fixed text, so the company name has to be written before each preview.
    LblFichaEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    somaQuantidade_ = 0;
    somaItens_ = somaReceber_ = somaPagar_ = Decimal(0, 2);
    return true;
}

void TFrm_ConsultaCabVendasT::TFrameBase1TbListarClick()
{
    // A failure while loading leaves the block before the preview is reached, so no half-filled
    // sheet is shown.
    protegido([&] {
        if (PreparaFicha())
            Ficha.preview(this);
    });
}

// Builds the layout once. The values come from functions that run at print time, so the same
// layout serves whichever sale is current. The bands are tied to the data module's query objects,
// which PreparaFicha refills but must not replace.
void TFrm_ConsultaCabVendasT::MontaFicha()
{
    Ficha.documentTitle = QStringLiteral("Venda para Cliente");
    Ficha.paper = report::Paper::A4;
    Ficha.orientation = report::Orientation::Portrait;
    // Returns a function that reads the column later, while printing. It keeps only the pointer to
    // the name, so the name must be a literal or the function must be called at once. A closed
    // list or an unknown column gives empty text.
    auto daVenda = [this](const char* coluna) {
        return [this, coluna] {
            const Field* f = Qr_Lista->active() && !Qr_Lista->eof() ? Qr_Lista->findField(QLatin1String(coluna)) : nullptr;
            return f ? f->asString().trimmed() : QString();
        };
    };
    // Unlike daVenda this reads the value immediately, so it has to be called inside a print
    // expression, when QryEmpresa is open.
    auto daEmpresa = [this](const char* coluna) {
        const Field* f = QryEmpresa->active() && !QryEmpresa->eof() ? QryEmpresa->findField(QLatin1String(coluna)) : nullptr;
        return f ? f->asString().trimmed() : QString();
    };
    // Looks up one text by its code; the SQL must name its parameter :C. A blank code skips the
    // query, and a code that is not found gives empty text.
    auto busca = [](const char* sql, const QVariant& codigo, const char* coluna) {
        if (!DmQuiroval || codigo.toString().trimmed().isEmpty())
            return QString();
        return BuscaLinha(DmQuiroval->DbQuiroval, QString::fromLatin1(sql), {{QStringLiteral("C"), codigo}})
            .value(QLatin1String(coluna))
            .toString()
            .trimmed();
    };

    report::Band& topo = Ficha.pageHeader(290);
    topo.name = QStringLiteral("PageHeaderBand1");
    topo.addLabel(QStringLiteral("Data"), 0, 4);
    topo.addSystemData(report::SysKind::Date, 40, 4);
    topo.addLabel(QStringLiteral("Hora"), 0, 20);
    topo.addSystemData(report::SysKind::Time, 40, 20);
    LblFichaEmpresa = &topo.addLabel(QString(), 0, 4);
    LblFichaEmpresa->fullWidth().alignCenter().bold();
    topo.addLabel(QStringLiteral("Página :"), 620, 4);
    topo.addSystemData(report::SysKind::PageNumber, 680, 4);
    topo.addLabel(QStringLiteral("Venda para Cliente"), 0, 24).fullWidth().alignCenter().bold().fontSize(12);
    topo.addExpression([daEmpresa] { return daEmpresa("ENDERECO") + QStringLiteral(", ") + daEmpresa("COMPLEMENTO")
                                            + QStringLiteral(", nº ") + daEmpresa("NUMERO"); },
                       440, 44, 280);
    topo.addExpression([daEmpresa] { return daEmpresa("BAIRRO") + QStringLiteral(" CEP ") + daEmpresa("CEP"); }, 440, 60, 280);
    topo.addExpression([daEmpresa] { return daEmpresa("CIDADE") + QStringLiteral(" - ") + daEmpresa("ESTADO"); }, 440, 76, 280);
    topo.addExpression([daEmpresa] { return QStringLiteral("Telefone: ") + FormataTelefone(daEmpresa("TELEFONE"))
                                            + QStringLiteral(" Fax:") + FormataTelefone(daEmpresa("FAX")); },
                       440, 92, 280);
    struct Campo {
        const char* rotulo;
        std::function<QString()> valor;
        double x, y;
    };
    // Each entry has a caption, a value function and a position. An empty caption marks a
    // continuation line, such as the district and city under the address.
    const Campo campos[] = {
        {"Venda nº", daVenda("NBOLETO"), 0, 44},
        {"Data da venda :", [this] { return br::date(Qr_Lista->fieldByName(QStringLiteral("DTVND")).asDate()); }, 0, 60},
        {"Fornecedor",
         [daVenda, busca] {
             return busca("select FANTASIAFORNEC from FORNEC where CDFRN = :C", daVenda("CDFRN")(), "FANTASIAFORNEC")
                    + QStringLiteral("   ");
         },
         0, 76},
        {"Comissão %", daVenda("PERCCOMIS"), 0, 92},
        {"Pedido do talão :", daVenda("NPEDTALAO"), 200, 92},
        {"Cliente :", daVenda("FANTASIA"), 0, 116},
        {"C.N.P.J. :", daVenda("CGC"), 0, 132},
        {"Ins. Estadual :", daVenda("INSCEST"), 300, 132},
        {"Endereço :",
         [daVenda] {
             return daVenda("LOGRADOURO")() + QStringLiteral("  ") + daVenda("ENDRES")() + QStringLiteral("   ")
                    + daVenda("NUMERO")() + QStringLiteral("   ") + daVenda("COMPLEMENTO")();
         },
         0, 148},
        {"",
         [daVenda, busca] {
             // The client row stores district and city as codes, which are looked up here; the
             // state is printed as stored.
             return busca("select BAIRRO from BAIRRO where CODBAI = :C", daVenda("BAIRES")(), "BAIRRO") + QStringLiteral("   ")
                    + busca("select CIDADE from CIDADE where CODCID = :C", daVenda("CIDRES")(), "CIDADE") + QStringLiteral("   ")
                    + daVenda("ESTRES")();
         },
         0, 164},
        {"Telefone :", daVenda("FONERES"), 0, 180},
        {"Prazos (Dias) :",
         [daVenda] {
             QStringList p;
             // The temporary byte array lives until the end of this statement, which is long
             // enough because the returned function is called right away.
             for (int i = 1; i <= 12; ++i)
                 p << daVenda(QStringLiteral("PRAZO%1").arg(i).toLatin1().constData())();
             // Only empty terms at the end are dropped. With 30 and 60 filled the line reads "30
             // 60"; with 30, blank, 90 the blank stays and shows as a wider gap.
             while (!p.isEmpty() && p.last().isEmpty())
                 p.removeLast();
             return p.join(QStringLiteral("  "));
         },
         0, 196},
    };
    for (const Campo& c : campos) {
        // A captioned value starts 100 to the right of its caption: "Pedido do talão :" stands at
        // 200 and its value at 300. Without a caption the value starts at x itself.
        const bool rotulo = *c.rotulo != 0;
        if (rotulo)
            topo.addLabel(QString::fromUtf8(c.rotulo), c.x, c.y).bold();
        topo.addExpression(c.valor, c.x + (rotulo ? 100 : 0), c.y, 400);
    }
    topo.addHLine(0, 222);
    // The x positions repeat those of the item fields below (0, 100, 400, 480, 560, 640); move a
    // heading and its field together.
    const struct {
        const char* texto;
        double x, y;
    } titulos[] = {{"Código", 0, 228},  {"Descrição", 100, 228}, {"Qtde", 400, 228},   {"Preço", 480, 228},
                   {"Unit R$", 480, 244}, {"Desconto", 560, 228}, {"Total", 640, 228}, {"R$", 640, 244}};
    for (const auto& t : titulos)
        topo.addLabel(QString::fromUtf8(t.texto), t.x, t.y).bold();
    topo.addHLine(0, 262);

    // The items, then their totals.
    Query& itens = *DmQuiroval->Qr_Mercvendast;
    // One band per row of the item query. The band holds this same query object, so the rows
    // PreparaFicha opens later are the ones printed.
    report::Band& item = Ficha.detail(itens, 16);
    item.name = QStringLiteral("DetailBand1");
    item.addField(QStringLiteral("CDMRC"), 0, 0, 96);
    item.addField(QStringLiteral("DESCRMERC"), 100, 0, 296);
    auto* quantidade = &item.addLabel(QString(), 400, 0, 76);
    quantidade->alignRight();
    item.addField(QStringLiteral("PRUNIT"), 480, 0, 76).format(QStringLiteral(",0.00")).alignRight();
    item.addField(QStringLiteral("DESCONTO"), 560, 0, 76).format(QStringLiteral(",0.00")).alignRight();
    auto* valor = &item.addLabel(QString(), 640, 0, 76);
    valor->alignRight();
    // Fills the computed labels of the row and adds it to the running totals in the same step, so
    // a row is counted when it is printed. The captured reference points to the data module's
    // query, not to a local copy, and stays valid after this method ends.
    item.beforePrint = [this, &itens, quantidade, valor](report::Band&, bool&) {
        const double q = itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        // The line as the sale's grid shows it; the total adds the lines as printed.
        const Decimal v = ValorDaLinha(itens, "PRUNIT", "DESCONTO", "QUANTIDADE");
        // Without the main window the quantity falls back to two decimals.
        quantidade->setText(Frm_principal ? Frm_principal->AplicaDecimal(q) : br::number(q, 2, true));
        valor->setText(FormataValorVenda(v));
        somaQuantidade_ += q;
        SomaDaLinha(somaItens_, v);
    };
    report::Band& totalItens = Ficha.main().footer(100);
    totalItens.name = QStringLiteral("FooterItens");
    totalItens.addHLine(0, 2);
    totalItens.addLabel(QStringLiteral("TOTAL PRODUTOS (R$)"), 100, 6).bold();
    auto* somaQtde = &totalItens.addLabel(QString(), 400, 6, 76);
    somaQtde->alignRight();
    auto* somaValor = &totalItens.addLabel(QString(), 640, 6, 76);
    somaValor->alignRight();
    totalItens.addLabel(QStringLiteral("DESCONTO NA VENDA (R$)"), 100, 22).bold();
    // The discount and the sale total are read from the sale header, not worked out from the
    // items, so they need not agree with the sum printed above them.
    totalItens.addExpression([this] { return FormataValorVenda(Qr_Lista->fieldByName(QStringLiteral("DESCACRES")).asDecimal()); }, 640,
                             22, 76)
        .alignRight();
    totalItens.addLabel(QStringLiteral("TOTAL DA VENDA (R$)"), 100, 38).bold();
    totalItens.addExpression([this] { return FormataValorVenda(Qr_Lista->fieldByName(QStringLiteral("TOTBOLETO")).asDecimal()); }, 640,
                             38, 76)
        .alignRight();
    totalItens.addLabel(QStringLiteral("VENCIMENTOS"), 0, 60).bold();
    // The headings of the instalments are part of the item footer, which puts them directly above
    // the section that follows. Their positions go with the fields of the instalment band.
    const struct {
        const char* texto;
        double x;
    } colunas[] = {{"Parc.", 0},           {"VENCIMENTO", 50},      {"MEIO DE PAGAMENTO", 150},
                   {"CONTA CORRENTE", 330}, {"VALOR A RECEBER", 470}, {"VALOR A PAGAR", 604}};
    for (const auto& c : colunas)
        totalItens.addLabel(QString::fromUtf8(c.texto), c.x, 80).bold();
    // The labels are filled just before the footer prints, because the sums are complete only
    // after the last item.
    totalItens.beforePrint = [this, somaQtde, somaValor](report::Band&, bool&) {
        somaQtde->setText(Frm_principal ? Frm_principal->AplicaDecimal(somaQuantidade_) : br::number(somaQuantidade_, 2, true));
        somaValor->setText(FormataValorVenda(somaItens_));
    };
    // Cleared only after printing, when the footer has already shown the sums.
    totalItens.afterPrint = [this](report::Band&, bool) {
        somaQuantidade_ = 0;
        somaItens_ = Decimal(0, 2);
    };

    // The instalments, then their sums.
    Query& parcelas = *DmQuiroval->Qr_Parcvendast;
    // A second section with its own query, printed after the items and their footer.
    report::Section& vencimentos = Ficha.addSection(parcelas);
    report::Band& parcela = vencimentos.detail(16);
    parcela.name = QStringLiteral("DetailParcelas");
    parcela.addField(QStringLiteral("NPARCELA"), 0, 0, 46);
    parcela.addField(QStringLiteral("DTVENC"), 50, 0, 96);
    parcela.addField(QStringLiteral("DESCRMEIO"), 150, 0, 176);
    parcela.addField(QStringLiteral("DESCRCONTA"), 330, 0, 146);
    parcela.addField(QStringLiteral("VALOR"), 480, 0, 110).format(QStringLiteral(",0.00")).alignRight();
    parcela.addField(QStringLiteral("VALORC"), 610, 0, 106).format(QStringLiteral(",0.00")).alignRight();
    parcela.beforePrint = [this, &parcelas](report::Band&, bool&) {
        // The addition can fail to give a result, for instance on overflow; value_or then keeps
        // the previous sum. VALOR feeds the receivable total and VALORC the payable one.
        somaReceber_ = somaReceber_.plus(parcelas.fieldByName(QStringLiteral("VALOR")).asDecimal()).value_or(somaReceber_);
        somaPagar_ = somaPagar_.plus(parcelas.fieldByName(QStringLiteral("VALORC")).asDecimal()).value_or(somaPagar_);
    };
    report::Band& totalParcelas = vencimentos.footer(24);
    totalParcelas.name = QStringLiteral("FooterParcelas");
    totalParcelas.addHLine(0, 2);
    totalParcelas.addLabel(QStringLiteral("TOTAL DAS PARCELAS (R$)"), 150, 6).bold();
    auto* receber = &totalParcelas.addLabel(QString(), 480, 6, 110);
    receber->alignRight();
    auto* pagar = &totalParcelas.addLabel(QString(), 610, 6, 106);
    pagar->alignRight();
    totalParcelas.beforePrint = [this, receber, pagar](report::Band&, bool&) {
        receber->setText(FormataValorVenda(somaReceber_));
        pagar->setText(FormataValorVenda(somaPagar_));
    };
    totalParcelas.afterPrint = [this](report::Band&, bool) { somaReceber_ = somaPagar_ = Decimal(0, 2); };
    // Every run of the sheet (preview, print) starts its sums from zero.
    Ficha.beforePrint = [this](report::Report&, bool&) {
        somaQuantidade_ = 0;
        somaItens_ = somaReceber_ = somaPagar_ = Decimal(0, 2);
    };
}

// ------------------------------------------------------------------ the menu entries

void RegistraVendasTerceiros()
{
    // The window is created each time the entry is chosen, not at registration, so its title and
    // store parameter are those of the company selected then.
    RegistraEntradaMenu(QStringLiteral("VendaTerceiros"), [](TFrm_principal& principal) {
        principal.ContextoMenu = QStringLiteral("Vendas");
        auto* lista = Frm_ConsultaCabVendasT = new TFrm_ConsultaCabVendasT;
        lista->setWindowTitle(QStringLiteral("Vendas de terceiros da empresa: ") + principal.ComboEmpresa->currentText());
        ui::modal(lista);   // the list frees itself when it closes
    });
    // Opens the report on its own, without needing the sales list, and sets its global pointer the
    // same way.
    RegistraEntradaMenu(QStringLiteral("RelVendasTerceiros"), [](TFrm_principal& principal) {
        auto* relatorio = Frm_RelBoletoVendas1 = new TFrm_RelBoletoVendas1;
        relatorio->setWindowTitle(QStringLiteral("Vendas de terceiros da empresa: ") + principal.ComboEmpresa->currentText());
        ui::modal(relatorio);   // the report frees itself when it closes
    });
}
