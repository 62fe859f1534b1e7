/*
 * Runs the stock count of the current store: a list of its active rows, dialogs that record what
 * was counted and when, and an adjustment that carries the counts into the stock. AbreInventario
 * opens the list, whose buttons open the dialogs and reports. The dialogs write through
 * TInventario inside ExecutaInventario, which commits a step that ends well and rolls back one
 * that throws. They all share the transaction of DmQuiroval, so a written count reaches the grid
 * when RelerLista reopens the query. The adjustment ends by clearing the count, in the same
 * transaction as its movements.
 */
#include "stock/DetalhesCont.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "stock/Inventario.h"
#include "stock/Unt_RelContagem.h"
#include "stock/Unt_RelDifInventario.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// These five are set by the code that opens each window and cleared by its destructor. The four
// dialogs delete themselves on closing, so the pointers must not be copied and kept.
TFrm_DetalhesCont* Frm_DetalhesCont = nullptr;
TFrm_Cnt1* Frm_Cnt1 = nullptr;
TFrm_AtualizaData* Frm_AtualizaData = nullptr;
TFrm_Telacoletor* Frm_Telacoletor = nullptr;
TFrm_Ajuste* Frm_Ajuste = nullptr;

namespace {

// MERLOJ.* already brings a MARCA, so the product's brand needs the alias MARCAMERCAD; without it
// two columns of the result would share one name.
const char kCamposDetalhesCont[] =
    "MERLOJ.*, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN, MERCAD.VALIDADE, "
    "MERCAD.MARCA AS MARCAMERCAD, IMPOSTOMERC.IPI, MERCAD.CDSGRUP, MERCAD.EXERCITO, MERCAD.CIVIL, "
    "MERCAD.FEDERAL, MERCAD.ATUALIZADO, MERCAD.DATAATUALIZADO";
// The left joins keep a stock row whose product has no supplier or no tax record. The list counts
// on at most one IMPOSTOMERC row per product, because a second one would repeat the stock row in
// the grid.
const char kTabelasDetalhesCont[] =
    "MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC "
    "LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN "
    "LEFT JOIN IMPOSTOMERC ON IMPOSTOMERC.CDMRC = MERCAD.CDMRC";
// The store is a parameter, so this same text serves the list, its reordering and the search.
const char kCondicaoDetalhesCont[] =
    " where MERCAD.TIPOPRODUTO = 'P' and MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA";

// The stock row's columns in the design's order, each under the word a clerk reads.
const std::pair<const char*, const char*> kColunasDetalhesCont[] = {
    {"LOJA", "Empresa"}, {"SDINEST", "Saldo inicial"}, {"DTSLIN", "Data saldo inicial"}, {"SDATEST", "Estoque atual"},
    {"ESTFISICO", "Contagem"}, {"DTBALANCO", "Data contagem"}, {"ESTMIN", "Estoque mínimo"}, {"ESTMAX", "Estoque máximo"},
    {"TPMDREP", "Prazo reposição"}, {"DTULTRJ", "Último reajuste"}, {"PRBASEVND", "Preço base venda"},
    {"PRBASEANT", "Preço base anterior"}, {"CMPPER", "Compras no período"}, {"VNDPER", "Vendas no período"},
    {"CRTPER", "Cortesias no período"}, {"TRCPER", "Trocas no período"}, {"DEVPER", "Devoluções de clientes"},
    {"DEVFOR", "Devoluções a fornecedores"}, {"DTINPER", "Início do período"}, {"DTULVND", "Última venda"},
    {"STATUS", "Situação"}, {"ULTATUAL", "Última atualização"}, {"PEDCLIE", "Pedidos de clientes"},
    {"PEDFORN", "Pedidos a fornecedores"}, {"DUAJINV", "Último ajuste"}, {"MARCA", "Marca"}, {"USUARIO", "Usuário"},
    {"QTFABRIC", "Qtde. fabricação"}, {"saldo", "Ajuste"}, {"PRECOMEDIO", "Preço médio"}, {"Total", "Total"},
    {"CDMRCFRN", "Cód.Fornecedor"}, {"CDMRC", "Referência"}, {"FANTASIAFORNEC", "Fornecedor"}, {"disp1", "Disponível"},
    {"CDSET", "Setor"}, {"COR", "Embalagem"}, {"CONTEUDO", "Conteúdo"}, {"DESCRICAO", "Descrição na empresa"},
    {"UNMED", "Unidade"}, {"ABREV", "Abreviação"}, {"UNREFPR", "Unidade de preço"}, {"PESOLIQ", "Peso líquido"},
    {"INDIMP", "Importado"}, {"PRUNIT", "Custo"}, {"PRUNITANT", "Custo anterior"}, {"DTPRFOB", "Data preço FOB"},
    {"PRBASE", "Preço base"}, {"DTPRBASE", "Data preço base"}, {"DTINPR", "Início do preço"},
    {"DTULTPED", "Último pedido"}, {"DATAESG", "Data esgotado"}, {"DTINC", "Inclusão"}, {"DTULCMP", "Última compra"},
    {"PRSUBS", "Preço substituição"}, {"PRFRN", "Preço do fornecedor"}, {"VNDACUM", "Vendas acumuladas"},
    {"CDMRS", "Código anterior"}, {"IPI", "IPI %"}, {"VALIDADE", "Validade"}, {"DESCRMERC", "Descrição"},
    {"MARCAMERCAD", "Marca do produto"}, {"DISPONIVEL", "Disponível na empresa"}, {"CDSGRUP", "Subgrupo"},
    {"EXERCITO", "Exército"}, {"CIVIL", "Polícia civil"}, {"FEDERAL", "Polícia federal"}, {"ATUALIZADO", "Atualizado"},
    {"DATAATUALIZADO", "Data atualização"}};

// A grid field as the joined select names it; empty for a field that exists only in the list.
QString ColunaDetalhesCont(const QString& campo)
{
    // "saldo", "Total" and "disp1" have no column behind them, and the empty answer makes
    // Dbg_GridTitleClick refuse to order by them. Other examples: "SDATEST" becomes
    // "MERLOJ.SDATEST" and "VALIDADE" becomes "MERCAD.VALIDADE".
    if (campo == QLatin1String("saldo") || campo == QLatin1String("Total") || campo == QLatin1String("disp1"))
        return {};
    static const char* const produto[] = {"DESCRMERC", "CDMRCFRN", "VALIDADE", "EXERCITO", "CIVIL",
                                          "FEDERAL", "ATUALIZADO", "DATAATUALIZADO"};
    for (const char* p : produto)
        if (campo == QLatin1String(p))
            return QStringLiteral("MERCAD.") + campo;
    // The alias exists in the result but not in the table, so the qualified name has to go back to
    // the real column.
    if (campo == QLatin1String("MARCAMERCAD"))
        return QStringLiteral("MERCAD.MARCA");
    if (campo == QLatin1String("FANTASIAFORNEC"))
        return QStringLiteral("FORNEC.FANTASIAFORNEC");
    if (campo == QLatin1String("IPI"))
        return QStringLiteral("IMPOSTOMERC.IPI");
    return QStringLiteral("MERLOJ.") + campo;
}

QString LojaAtualInventario()
{
    // Asked of the main window at each call; with no main window the answer is an empty text and
    // not an error.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString UsuarioInventario()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

// Each count, date, read and clearing commits by itself; a failed statement is rolled back.
template <class F>
bool ExecutaInventario(F&& passo)
{
    // `passo` reports failure by throwing. Whatever it returns is dropped, so a caller that needs
    // a result stores it in a captured variable, as Edt_MercIniEnter does with `contou`. False
    // means that nothing was kept, or that GravaTransacao itself reported failure.
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        passo(t);
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        return false;
    }
    return GravaTransacao(t);
}

QPushButton* BotaoDetalhesCont(QWidget* pai, const char* nome, const QString& texto, QRect onde)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(onde);
    return b;
}

} // namespace

// ------------------------------------------------------------------ TFrm_DetalhesCont

TFrm_DetalhesCont::TFrm_DetalhesCont(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_MerlojAtivas, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCont"));
    Tabela = QLatin1String(kTabelasDetalhesCont);
    // The three columns together identify a stock row. Inside this list the store is fixed, so
    // RelerLista can find a row by the first two.
    CampoChave = QStringLiteral("CDMRC;COR;LOJA");
    for (const auto& [campo, titulo] : kColunasDetalhesCont)
        Colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    // This window counts existing rows and does not create or delete them. The alter command
    // remains reachable through Enter, with its button hidden.
    for (TBotaoPainel* b : {TFrameBase1->TbIncluir, TFrameBase1->TbAlterar, TFrameBase1->TbExcluir, TFrameBase1->Tblistar})
        b->hide();
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair da contagem de estoque da empresa selecionada."));

    SpeedButton1 = BotaoDetalhesCont(this, "SpeedButton1", QStringLiteral("Zerar Dados"), {1, 60, 110, 30});
    SpeedButton1->setToolTip(QStringLiteral("Zerar a coluna de contagem de estoque / Dt. contagem"));
    SpeedButton2 = BotaoDetalhesCont(this, "SpeedButton2", QStringLiteral("Atualizar Data"), {113, 60, 110, 30});
    Btn_RelDiferenca = BotaoDetalhesCont(this, "Btn_RelDiferenca", QStringLiteral("Rel. diferença de inventário"),
                                         {225, 60, 180, 30});
    Btn_RelContagem = BotaoDetalhesCont(this, "Btn_RelContagem", QStringLiteral("Folha de contagem de estoque"),
                                        {407, 60, 180, 30});
    Btn_Ajuste = BotaoDetalhesCont(this, "Btn_Ajuste", QStringLiteral("Ajuste de estoque"), {589, 60, 120, 30});
    SpeedButton3 = BotaoDetalhesCont(this, "SpeedButton3", QStringLiteral("Contagem com leitor de dados"),
                                     {711, 60, 200, 30});
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrm_DetalhesCont::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrm_DetalhesCont::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrm_DetalhesCont::SpeedButton3Click);
    connect(Btn_Ajuste, &QPushButton::clicked, this, &TFrm_DetalhesCont::Btn_AjusteClick);
    connect(Btn_RelContagem, &QPushButton::clicked, this, &TFrm_DetalhesCont::Btn_RelContagemClick);
    connect(Btn_RelDiferenca, &QPushButton::clicked, this, &TFrm_DetalhesCont::Btn_RelDiferencaClick);
    // The row of buttons ends at 60 + 30 = 90, which leaves four pixels above the grid.
    GridTop = 94;
    GridAltura = 490;
}

TFrm_DetalhesCont::~TFrm_DetalhesCont()
{
    if (Frm_DetalhesCont == this)
        Frm_DetalhesCont = nullptr;
}

QString TFrm_DetalhesCont::Loja() const
{
    // The reader dialog asks for the store here too, so its pieces go to the store that is on the
    // grid.
    return LojaAtualInventario();
}

void TFrm_DetalhesCont::showEvent(QShowEvent* event)
{
    // Done on the first showing and not again: a later show event would otherwise throw away the
    // order chosen by a title click.
    if (!aberta_) {
        aberta_ = true;
        // The base opens the list with this text.
        Qr_Lista->close();
        // Set before the base's showEvent, which opens the query; set afterwards, the list would
        // open with the wrong text.
        Qr_Lista->setSql(QStringLiteral("SELECT ") + QLatin1String(kCamposDetalhesCont) + QStringLiteral(" FROM ")
                         + QLatin1String(kTabelasDetalhesCont) + QLatin1String(kCondicaoDetalhesCont)
                         + QStringLiteral(" order by MERLOJ.CDMRC"));
        Qr_Lista->setParam(QStringLiteral("LOJA"), Loja());
        // Affects the display alone: the grid shows the count as a whole number, while the count
        // dialog shows and accepts decimals.
        Qr_Lista->setDisplayFormat(QStringLiteral("ESTFISICO"), QStringLiteral("0"));
    }
    TListaCadastro::showEvent(event);
    // Placed after the base's handler, so this position is the last one set.
    move(105, 113);
}

// Closing and reopening keeps the query's text, so the current order survives. With a product
// given, the cursor returns to its row; with an empty one it stays on the first row.
void TFrm_DetalhesCont::RelerLista(const QString& produto, const QString& cor)
{
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->open();
        Qr_Lista->first();
        if (!produto.isEmpty())
            Qr_Lista->locate(QStringLiteral("CDMRC;COR"), {produto, cor});
    });
}

void TFrm_DetalhesCont::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // Escape closes and Enter counts the row; no key reaches the hidden buttons of the bar.
    switch (tecla) {
    case Qt::Key_Escape: TFrameBase1TbFecharClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: AlteraLinhaRelida(); break;
    default: break;
    }
}

void TFrm_DetalhesCont::Dbg_GridTitleClick(int coluna)
{
    // An index outside the columns is ignored before it is used on the list below.
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const QString campo = ColunaDetalhesCont(Colunas[coluna].campo);
    if (campo.isEmpty()) {
        // The calculated columns exist only in the list: the database cannot order by them.
        AvisoUsuario(QStringLiteral("A coluna de <Ajuste> não pode ser ordenada por ser um campo apenas de exibição, ele "
                                    "não existe na tabela."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Marked after the refusal above, so a column that cannot be ordered does not get the mark of
    // the current order.
    MarcaTitulo(coluna);
    protegido([&] {
        Qr_Lista->close();
        // `campo` is concatenated because a column cannot be a parameter. It is built by
        // ColunaDetalhesCont from the fixed column table, not from typed text.
        Qr_Lista->setSql(QStringLiteral("SELECT ") + QLatin1String(kCamposDetalhesCont) + QStringLiteral(" FROM ")
                         + QLatin1String(kTabelasDetalhesCont) + QLatin1String(kCondicaoDetalhesCont)
                         + QStringLiteral(" order by ") + campo);
        Qr_Lista->open();
        Qr_Lista->first();
        if (Frm_principal) {
            // The store travels as the list's parameter.
            Frm_principal->TabelaPesquisa = QLatin1String(kTabelasDetalhesCont);
            Frm_principal->CamposPesquisa = QLatin1String(kCamposDetalhesCont);
            Frm_principal->CondicaoPesquisa = QLatin1String(kCondicaoDetalhesCont);
            // All four pieces are on the main window before AbrePesquisaColuna is called, and they
            // describe the select that was just opened.
            Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        }
        AbrePesquisaColuna(this, *Qr_Lista, Colunas[coluna].titulo, campo);
    });
}

// Opens the count dialog with what the current row already holds. The values are copied first,
// because the row is read again after a save and the dialog is gone by then.
void TFrm_DetalhesCont::TFrameBase1TbAlterarClick()
{
    QString produto, cor, descricao;
    QDate data;
    double contagem = 0;
    // With an empty list the dialog still opens, with a blank product and a zero count; saving it
    // then writes nothing.
    if (Qr_Lista->active() && !Qr_Lista->isEmpty()) {
        produto = Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString();
        cor = Qr_Lista->fieldByName(QStringLiteral("COR")).asString();
        descricao = Qr_Lista->fieldByName(QStringLiteral("DESCRMERC")).asString();
        data = Qr_Lista->fieldByName(QStringLiteral("DTBALANCO")).asDate();
        contagem = Qr_Lista->fieldByName(QStringLiteral("ESTFISICO")).asFloat();
    }
    auto* dialogo = new TFrm_Cnt1(produto, cor, Loja(), data, contagem, this);
    Frm_Cnt1 = dialogo;
    dialogo->setWindowTitle(QStringLiteral("Mercadoria : ") + produto.trimmed()
                            + (descricao.isEmpty() ? QString() : QStringLiteral(" - ") + descricao.trimmed()));
    // The result is taken from ui::modal and the dialog is not touched afterwards, since it
    // deletes itself on closing. A cancelled count leaves the list as it is, with no new read.
    if (ui::modal(dialogo) == QDialog::Accepted)
        RelerLista(produto, cor);
}

void TFrm_DetalhesCont::SpeedButton1Click()
{
    // Asked first because the clearing covers the counts of the whole store and not just the
    // current row.
    if (!AvisoUsuario(QStringLiteral("Deseja zerar as colunas contagem e data da contagem ? "), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    // The result is not needed: the list is read again in both cases and shows what the database
    // holds, cleared or not.
    ExecutaInventario([&](Transaction& t) { TInventario(t, Loja()).ZeraContagem(); });
    RelerLista();
}

void TFrm_DetalhesCont::SpeedButton2Click()
{
    auto* dialogo = new TFrm_AtualizaData(Loja(), this);
    Frm_AtualizaData = dialogo;
    ui::modal(dialogo);
    // Read again even after a cancelled dialog; called without a product, it leaves the cursor on
    // the first row.
    RelerLista();
}

void TFrm_DetalhesCont::SpeedButton3Click()
{
    // The first `this` is the list the dialog refreshes, the second its Qt parent. No reread
    // follows ui::modal because the dialog rereads the list after each piece it counts.
    auto* dialogo = new TFrm_Telacoletor(this, this);
    Frm_Telacoletor = dialogo;
    ui::modal(dialogo);
}

void TFrm_DetalhesCont::Btn_AjusteClick()
{
    auto* dialogo = new TFrm_Ajuste(Loja(), this);
    Frm_Ajuste = dialogo;
    dialogo->setWindowTitle(QStringLiteral("Ajuste de Estoque"));
    ui::modal(dialogo);
    // The adjustment changes balances and clears counts across the list, so all of it is read
    // again.
    RelerLista();
}

void TFrm_DetalhesCont::Btn_RelContagemClick()
{
    AbreRelContagem(QStringLiteral("Contagem de estoque da empresa: ")
                    + (Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString()));
}

void TFrm_DetalhesCont::Btn_RelDiferencaClick()
{
    AbreRelDifInventario(QStringLiteral("Diferenças no inventário"));
}

void AbreInventario()
{
    // Created without a parent. Title, bar text and colour are set before ui::modal, which shows
    // the window and so triggers the opening of the list in showEvent.
    auto* janela = new TFrm_DetalhesCont;
    Frm_DetalhesCont = janela;
    janela->setWindowTitle(QStringLiteral("Inventário de estoque da empresa: ")
                           + (Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString()));
    janela->DefineTituloBarraCont(QStringLiteral("Inventário  "));
    janela->TFrameBase1->setCor(CorMarca);
    ui::modal(janela);
}

// ------------------------------------------------------------------ TFrm_Cnt1

TFrm_Cnt1::TFrm_Cnt1(const QString& produto, const QString& cor, const QString& loja, const QDate& data,
                     double contagem, QWidget* parent)
    : QDialog(parent), produto_(produto), cor_(cor), loja_(loja)
{
    setObjectName(QStringLiteral("Frm_Cnt1"));
    // Qt destroys the dialog once it closes, so a caller can use the result of the modal call but
    // not the fields.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 150);
    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 0, 420, 45);
    (new QLabel(QStringLiteral("Data"), this))->setGeometry(16, 60, 100, 18);
    // A row without a count date starts with today's.
    Edt_Data = new QDateEdit(data.isValid() ? data : QDate::currentDate(), this);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Data->setCalendarPopup(true);
    Edt_Data->setGeometry(16, 80, 120, 24);
    (new QLabel(QStringLiteral("Quantidade"), this))->setGeometry(160, 60, 120, 18);
    // Written by br::formatFloat and read back by br::leNumero on saving, so a change of format
    // must remain readable by the second.
    Edt_EstFisico = new QLineEdit(br::formatFloat(QStringLiteral("###,##0.000"), contagem), this);
    Edt_EstFisico->setObjectName(QStringLiteral("Edt_EstFisico"));
    Edt_EstFisico->setAlignment(Qt::AlignRight);
    Edt_EstFisico->setGeometry(160, 80, 140, 24);
    for (QWidget* w : {static_cast<QWidget*>(Edt_Data), static_cast<QWidget*>(Edt_EstFisico)})
        w->installEventFilter(this);
    // A QDateEdit keeps its text in an inner line edit. Filtering both catches the keys whichever
    // of the two receives them.
    if (QLineEdit* interno = Edt_Data->findChild<QLineEdit*>())
        interno->installEventFilter(this);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_Cnt1::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &QDialog::reject);
}

TFrm_Cnt1::~TFrm_Cnt1()
{
    if (Frm_Cnt1 == this)
        Frm_Cnt1 = nullptr;
}

void TFrm_Cnt1::TFrame21Btn_SalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    const QString texto = Edt_EstFisico->text().trimmed();
    // An empty field is refused and not taken as zero, because zero is a real count: the
    // adjustment would empty the stock of that product. So "0" is accepted, while an empty text,
    // "-1" or an unreadable one gets the message.
    const std::optional<double> quantidade = texto.isEmpty() ? std::nullopt : br::leNumero(texto);
    if (!quantidade || *quantidade < 0) {
        AvisoUsuario(QStringLiteral("Quantidade inválida"), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_EstFisico->setFocus();
        return;
    }
    // An empty list has no row to count: nothing is written.
    if (!produto_.isEmpty()
        && !ExecutaInventario([&](Transaction& t) {
               TInventario(t, loja_).GravaContagem(produto_, cor_, Edt_Data->date(), *quantidade);
           }))
        return;
    // Reached after a committed write, or with no product to count. A failed write has returned
    // above, leaving the dialog open with the typed values for another try. Accepting is what
    // makes the list read its rows again.
    accept();
}

// Gives both fields the same navigation keys. Returning true ends the handling of a key, returning
// the base's answer lets it go on to the field.
bool TFrm_Cnt1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    // Swallowed here so that Up in the date field moves the focus instead of also changing the
    // date.
    case Qt::Key_Up: focusPreviousChild(); return true;
    case Qt::Key_PageDown: TFrame21Btn_SalvarClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter leads from the date to the quantity and stops there with a beep. It does not save,
        // so an extra Enter cannot store a half-typed count; PageDown or the button does.
        if (watched == Edt_EstFisico) {
            QApplication::beep();
            return true;
        }
        Edt_EstFisico->setFocus();
        return true;
    default: break;
    }
    // Runs after the navigation keys and for the quantity alone: a key that RecusaTeclaNumerica
    // refuses is dropped before the field sees it.
    if (watched == Edt_EstFisico && RecusaTeclaNumerica(Edt_EstFisico, k, true))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TFrm_AtualizaData

TFrm_AtualizaData::TFrm_AtualizaData(const QString& loja, QWidget* parent) : QDialog(parent), loja_(loja)
{
    setObjectName(QStringLiteral("Frm_AtualizaData"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Atualizar data da contagem do produto"));
    resize(360, 130);
    (new QLabel(QStringLiteral("Data"), this))->setGeometry(16, 16, 100, 18);
    Edt_Data = new QDateEdit(QDate::currentDate(), this);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setDisplayFormat(QStringLiteral(" dd/MM/yyyy"));
    Edt_Data->setCalendarPopup(true);
    Edt_Data->setGeometry(16, 36, 130, 24);
    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnSalvar->setObjectName(QStringLiteral("BtnSalvar"));
    BtnSalvar->setGeometry(16, 80, 100, 30);
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setGeometry(130, 80, 100, 30);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrm_AtualizaData::BtnSalvarClick);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_AtualizaData::~TFrm_AtualizaData()
{
    if (Frm_AtualizaData == this)
        Frm_AtualizaData = nullptr;
}

void TFrm_AtualizaData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Returns to the current day on showing, whatever the field held before.
    Edt_Data->setDate(QDate::currentDate());
}

void TFrm_AtualizaData::BtnSalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    // The date goes to the rows of the whole store, so it is written only after a yes.
    if (AvisoUsuario(QStringLiteral("Confirma a atualização de todos os registros do local com a Data Digitada ?"),
                     QStringLiteral("SN"), QStringLiteral("P")))
        ExecutaInventario([&](Transaction& t) { TInventario(t, loja_).DefineDataContagem(Edt_Data->date()); });
    // Closes after either answer, and after a failed write as well; the list window rereads its
    // rows whatever the outcome.
    accept();
}

// ------------------------------------------------------------------ TFrm_Telacoletor

TFrm_Telacoletor::TFrm_Telacoletor(TFrm_DetalhesCont* inventario, QWidget* parent)
    : QDialog(parent), inventario_(inventario)
{
    setObjectName(QStringLiteral("Frm_Telacoletor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Inventário com leitor de dados"));
    resize(620, 150);
    (new QLabel(QStringLiteral("Produto"), this))->setGeometry(16, 16, 100, 18);
    Edt_MercIni = new QLineEdit(this);
    Edt_MercIni->setObjectName(QStringLiteral("Edt_MercIni"));
    Edt_MercIni->setMaxLength(13);
    Edt_MercIni->setGeometry(16, 36, 150, 24);
    // setText sends the cursor to the end, so its position is saved and put back; otherwise typing
    // in the middle of a code would jump. textEdited is emitted for the user's edits and not for
    // setText, so the handler does not call itself.
    connect(Edt_MercIni, &QLineEdit::textEdited, Edt_MercIni, [e = Edt_MercIni](const QString& t) {
        const int posicao = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(posicao);
    });
    // Enter is what ends a code, typed or sent by the reader, and the filter turns it into a
    // count.
    Edt_MercIni->installEventFilter(this);
    BtnMercIni = new QToolButton(this);
    BtnMercIni->setObjectName(QStringLiteral("BtnMercIni"));
    BtnMercIni->setText(QStringLiteral("..."));
    BtnMercIni->setGeometry(170, 36, 28, 24);
    LblDsProduto = new QLabel(this);
    LblDsProduto->setObjectName(QStringLiteral("LblDsProduto"));
    LblDsProduto->setGeometry(206, 36, 400, 24);
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setGeometry(16, 100, 100, 30);
    // As an automatic default button it could be pressed by Enter, which would close the window in
    // the middle of a count.
    BtnSair->setAutoDefault(false);
    connect(BtnMercIni, &QToolButton::clicked, this, &TFrm_Telacoletor::BtnMercIniClick);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_Telacoletor::~TFrm_Telacoletor()
{
    if (Frm_Telacoletor == this)
        Frm_Telacoletor = nullptr;
}

bool TFrm_Telacoletor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_MercIni && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Edt_MercIniEnter();
            // Ends here, so the dialog does not also treat Enter as the press of a button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Counts one piece of the code in the field: it checks the product, shows its description, adds
// the piece, refreshes the list and clears the field for the next reading. Reading the same code
// three times runs the whole path three times.
void TFrm_Telacoletor::Edt_MercIniEnter()
{
    const QString codigo = Edt_MercIni->text();
    // Enter on an empty field counts nothing; it just gives the field the main window's editing
    // colour.
    if (codigo.trimmed().isEmpty()) {
        if (Frm_principal)
            Edt_MercIni->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }")
                                           .arg(Frm_principal->CoresEdicao(QStringLiteral("S")).name()));
        return;
    }
    bool existe = false;
    QString descricao;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // An inactive product is refused with the same message as an unknown one.
        q.setSql(QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC and STATUS = 'A'"));
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.open();
        existe = !q.eof();
        if (existe)
            descricao = q.field(0).asString();
    });
    if (!existe) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O produto não foi cadastrado"), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_MercIni->setFocus();
        return;
    }
    // Not cleared after the count, so the last product read stays in sight while the next one is
    // awaited.
    LblDsProduto->setText(codigo.trimmed() + QStringLiteral("  ") + descricao);
    const QString loja = inventario_ ? inventario_->Loja() : LojaAtualInventario();
    bool contou = false;
    // Two different answers: `gravou` tells that the transaction was committed, `contou` that
    // ContaPeca counted the piece. If either is false, the code stays in the field and the list is
    // not read again.
    const bool gravou = ExecutaInventario([&](Transaction& t) { contou = TInventario(t, loja).ContaPeca(codigo); });
    if (!gravou || !contou)
        return;
    if (inventario_) {
        const Query& lista = *inventario_->Qr_Lista;
        // A list that is closed or has no current row gives no position to return to, and
        // RelerLista then stays on the first row.
        const bool naLista = lista.active() && lista.recNo() >= 0;
        // The cursor returns to the row it was on, not to the product just counted. The key is
        // passed as separate QString values, which outlive the closing of the query inside
        // RelerLista.
        inventario_->RelerLista(naLista ? lista.fieldByName(QStringLiteral("CDMRC")).asString() : QString(),
                                naLista ? lista.fieldByName(QStringLiteral("COR")).asString() : QString());
    }
    // Emptied and focused again, so the next code can be read without touching the mouse.
    Edt_MercIni->clear();
    Edt_MercIni->setFocus();
}

void TFrm_Telacoletor::BtnMercIniClick()
{
    // The store's active products for sale; the store is bound on the lookup's query.
    static const char kTabelas[] = "MERCAD LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN";
    // Tested with exists and not with a join: a product with three variants in the store appears
    // once in the lookup, not three times.
    static const char kCondicao[] =
        " where MERCAD.VENDASN = 'S' and MERCAD.STATUS = 'A' and exists (select 1 from MERLOJ "
        "where MERLOJ.CDMRC = MERCAD.CDMRC and MERLOJ.LOJA = :LOJA)";
    static const char kCampos[] = "MERCAD.CDMRC, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN";
    BuscaTelaCampo busca;
    // The lookup runs on a query of the data module, not on the inventory list, so the grid keeps
    // its rows and its position.
    busca.consulta = DmQuiroval->Qr_Produtos;
    busca.sql = QStringLiteral("select ") + QLatin1String(kCampos) + QStringLiteral(" from ") + QLatin1String(kTabelas)
                + QLatin1String(kCondicao);
    busca.tabela = QLatin1String(kTabelas);
    busca.campos = QLatin1String(kCampos);
    busca.condicao = QLatin1String(kCondicao);
    busca.ordem = QStringLiteral(" order by MERCAD.CDMRC");
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 530},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 140},
                     {QStringLiteral("CDMRCFRN"), QStringLiteral("Referência"), 140}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("DESCRMERC");
    busca.titulo = QStringLiteral("Produtos");
    busca.nomeTabela = QStringLiteral("MERCAD");
    // `busca` carries the text of the select but no parameter value, so the store is bound on the
    // query itself before AbreBusca uses it.
    DmQuiroval->Qr_Produtos->close();
    DmQuiroval->Qr_Produtos->setParam(QStringLiteral("LOJA"), inventario_ ? inventario_->Loja() : LojaAtualInventario());
    protegido([&] { AbreBusca(busca, Edt_MercIni, LblDsProduto); });
    // Back on the code field after the lookup, where Enter counts the product shown.
    Edt_MercIni->setFocus();
}

// ------------------------------------------------------------------ TFrm_Ajuste

TFrm_Ajuste::TFrm_Ajuste(const QString& loja, QWidget* parent) : QDialog(parent), loja_(loja)
{
    setObjectName(QStringLiteral("Frm_Ajuste"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(620, 170);
    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 0, 620, 45);
    // The standard save button starts the adjustment here, so it gets another caption.
    TFrame21->Btn_Salvar->setText(QStringLiteral("      Iniciar"));
    PnlTitulo = new QLabel(QStringLiteral("ANDAMENTO"), this);
    PnlTitulo->setObjectName(QStringLiteral("PnlTitulo"));
    PnlTitulo->setAlignment(Qt::AlignCenter);
    PnlTitulo->setFrameShape(QFrame::Panel);
    PnlTitulo->setGeometry(8, 56, 604, 30);
    PnlStatus = new QWidget(this);
    PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
    PnlStatus->setGeometry(8, 96, 604, 40);
    Gauge1 = new QProgressBar(PnlStatus);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(0, 8, 604, 24);
    // The gauge stays out of sight until the user confirms.
    PnlStatus->hide();
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_Ajuste::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &QDialog::reject);
}

TFrm_Ajuste::~TFrm_Ajuste()
{
    if (Frm_Ajuste == this)
        Frm_Ajuste = nullptr;
}

// Reads the rows to adjust, asks for confirmation with nothing written so far, then handles them
// all in a single step of ExecutaInventario.
void TFrm_Ajuste::TFrame21Btn_SalvarClick()
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    QList<LinhaInventario> linhas;
    // Tells a failed read from an empty result; without it a read that did not finish would be
    // announced as "no differences".
    bool lidas = false;
    protegido([&] {
        linhas = TInventario(t, loja_).LinhasEmInventario();
        lidas = true;
    });
    if (!lidas)
        return;
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Não existem produtos com estoque diferente da quantidade contada."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Esta operação colocará no estoque as quantidades informadas por você na contagem, o "
                                     "produto com a contagem igual zero irá zerar o estoque confirma ? "),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // One step per row: with 40 rows the gauge runs from 0 to 40. The value is set back to zero
    // for a second start after a failure.
    Gauge1->setRange(0, static_cast<int>(linhas.size()));
    Gauge1->setValue(0);
    PnlStatus->show();
    // One transaction: every movement, balance and the clearing of the count, or none of them.
    const bool gravou = ExecutaInventario([&](Transaction& tr) {
        // Built on the transaction received from ExecutaInventario, so its writes are committed or
        // undone together.
        TInventario inventario(tr, loja_);
        for (const LinhaInventario& l : linhas) {
            Gauge1->setValue(Gauge1->value() + 1);
            // The loop does not return to Qt's event loop, so an ordinary update would wait until
            // the end; repaint draws at once.
            repaint();
            inventario.AjustaLinha(l, UsuarioInventario());
        }
        // Comes last and inside the same step: if a row fails, the counts survive along with the
        // old balances and the adjustment can be started again.
        inventario.ZeraContagem();
    });
    // The dialog stays open after a failure, with the gauge where it stopped; the success message
    // and the closing belong to a committed adjustment.
    if (!gravou)
        return;
    AvisoUsuario(QStringLiteral("Ajuste realizado com sucesso."), QStringLiteral("OK"), QStringLiteral("I"));
    accept();
}
