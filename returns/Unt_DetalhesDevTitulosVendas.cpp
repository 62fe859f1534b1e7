/*
 * Adds or changes one discount that a sale return makes on an open receivable. The work is done on
 * the in-memory list that DevolucaoAbertaDosTitulos supplies, and the window caption decides
 * between inclusion and change. Edt_ParcelaExit is the centre: it reads the receivable and fills
 * the labels, and the save runs it again and takes its values from those labels, the hidden
 * LblSequencia being the key. The caption, and for a change also the instalment and LblSequencia,
 * must be set before the dialog is shown. In a change the list's cursor must stay on the entry
 * being edited.
 */
#include "returns/Unt_DetalhesDevTitulosVendas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/FiltroCampoEntrada.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/DevolucaoVenda.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_consultaDevTitulosVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>
#include <cmath>

TFrm_DetalhesDevTitulosVendas* Frm_DetalhesDevTitulosVendas = nullptr;

namespace {

void AvisoDetDevTitulos(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// Amounts are compared as whole centavos, so no tolerance is needed. Rounding matters: 0,29 times
// 100 is 28.999999999999996 as a double, and truncation would lose a centavo. Blank or unreadable
// text counts as 0, which the save treats as no amount.
Centavos CentavosDoTextoDevTitulos(const QString& texto)
{
    return std::llround(br::leNumero(texto.trimmed()).value_or(0) * 100.0);
}

} // namespace

TFrm_DetalhesDevTitulosVendas::TFrm_DetalhesDevTitulosVendas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesDevTitulosVendas"));
    new TGuardaJanela(this);
    auto* corpo = new QWidget(this);
    corpo->setGeometry(4, 4, 620, 250);
    TGradeTela g(corpo, 2, 3, 90);
    Edt_Parcela = new QLineEdit(corpo);
    Edt_Parcela->setObjectName(QStringLiteral("Edt_Parcela"));
    Edt_Parcela->setMaxLength(9);
    AceitaSoNumeros(Edt_Parcela);
    BtnTitulo = CriaBotaoTela(corpo, "BtnTitulo", QStringLiteral("..."));
    // Holds the receivable's key out of sight: the change search reads it, and the save stores it
    // as SeqContasaReceber.
    LblSequencia = CriaRotuloTela(this, "LblSequencia", 10);
    LblSequencia->hide();
    auto* vazio = CriaRotuloTela(corpo, "LblTitulo", 10);
    g.codigo(QStringLiteral("Nº Parcela do contas a receber"), Edt_Parcela, BtnTitulo, vazio, 2);
    // The first member is a reference to the dialog's own pointer, so the loop below assigns the
    // real label members. The order of the table is the order in which the labels enter the grid.
    struct Rotulo {
        QLabel*& rotulo;
        const char* nome;
        const char* titulo;
    };
    Rotulo rotulos[] = {{LblParcela, "LblParcela", "Parcela"},        {LblVencimento, "LblVencimento", "Vencimento"},
                        {LblValor, "LblValor", "Valor do Título"},    {LblDesconto, "LblDesconto", "Desconto"},
                        {LblSaldo, "LblSaldo", "Saldo "},             {LblCdMpg, "LblCdMpg", "Meio de Pagamento"}};
    for (Rotulo& r : rotulos) {
        r.rotulo = CriaRotuloTela(corpo, r.nome, 110);
        g.campo(QString::fromUtf8(r.titulo), r.rotulo);
    }
    LblDescrMeio = CriaRotuloTela(corpo, "LblDescrMeio", 200);
    g.sozinho(LblDescrMeio, 2);
    Edt_Valor = new TCurencyEdit(corpo);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    Edt_Valor->setMaxLength(14);
    g.campo(QStringLiteral("Valor a descontar"), Edt_Valor);
    Edt_Historico = new QLineEdit(corpo);
    Edt_Historico->setObjectName(QStringLiteral("Edt_Historico"));
    Edt_Historico->setMaxLength(40);
    ForcaMaiusculas(Edt_Historico);
    g.campo(QStringLiteral("Histórico"), Edt_Historico, 2);
    g.fim();

    Frame21 = new TFrame2(this);
    Frame21->setGeometry(4, 258, 620, Frame21->sizeHint().height());
    connect(Frame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Frame21Btn_SalvarClick(); }); });
    if (Frame21->_SairGrp)
        connect(Frame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { reject(); });
    connect(BtnTitulo, &QPushButton::clicked, this, [this] { protegido([&] { mnuPPTbl_ContaClick(); }); });
    // Must come after the last box is created, since findChildren sees just those that exist by
    // now; a box added later would miss the key and exit handling.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    setFixedSize(628, 262 + Frame21->sizeHint().height());
}

// Clears the global only while it still points here, so that a dialog opened since keeps its own
// pointer.
TFrm_DetalhesDevTitulosVendas::~TFrm_DetalhesDevTitulosVendas()
{
    if (Frm_DetalhesDevTitulosVendas == this)
        Frm_DetalhesDevTitulosVendas = nullptr;
}

// The mode lives in the caption: a title starting with "Inclu" means inclusion, and anything else,
// an empty title included, means change. Rewording the caption can therefore switch the mode.
bool TFrm_DetalhesDevTitulosVendas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesDevTitulosVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    // Centres on the area left free by the taskbar. With 1920 pixels available from 0, the centre
    // is 959, half of the 628 wide window is 313, and the left edge lands at 646.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    protegido([&] { FormShow(); });
}

void TFrm_DetalhesDevTitulosVendas::FormShow()
{
    if (Inclusao()) {
        LblParcela->clear();
        Edt_Parcela->setFocus();
        return;
    }
    // The rollback restores the value it found, so the nested one inside Edt_ParcelaExit does not
    // end this one early.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    Edt_ParcelaExit();
}

// Returns true when an open receivable was found and the labels now describe it. On failure the
// labels are not cleared, so a caller has to go by the result and not by their text.
bool TFrm_DetalhesDevTitulosVendas::Edt_ParcelaExit(bool propoeHistorico)
{
    achado_ = false;
    const DevolucaoDosTitulos dev = DevolucaoAbertaDosTitulos();
    if (!dev.aberta() || !DmQuiroval || Edt_Parcela->text().trimmed().isEmpty())
        return false;
    const QScopedValueRollback<bool> avisando(avisando_, true);
    // A change finds its own receivable by its key, and so does the row picked in the lookup; a
    // typed instalment takes the open receivable of that number due first.
    const bool escolhida = Inclusao() && sequenciaEscolhida_ > 0 && Edt_Parcela->text().trimmed() == parcelaEscolhida_;
    const bool porSequencia = !Inclusao() || escolhida;
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // Only the column name is chosen here; the value goes in as a parameter. The ordering matters
    // because just the first row is read, and SEQUENCIA settles ties between equal due dates.
    q.setSql(QStringLiteral("select CONTASARECEBER.*, MEIOPGTO.DESCRMEIO from CONTASARECEBER "
                            "left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASARECEBER.CDMPG "
                            "where CONTASARECEBER.SITUACAO = 'A' and ")
             + CondicaoTitulosDaDevolucao(dev) + QStringLiteral(" and ")
             + (porSequencia ? QStringLiteral("CONTASARECEBER.SEQUENCIA = :CHAVE") : QStringLiteral("CONTASARECEBER.PARCELA = :CHAVE"))
             + QStringLiteral(" order by CONTASARECEBER.DTVNC, CONTASARECEBER.SEQUENCIA"));
    const QVariantMap parametros = ParametrosTitulosDaDevolucao(dev);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    // The key has three sources: the picked sequence, the typed instalment in an inclusion, or the
    // hidden label in a change.
    q.setParam(QStringLiteral("CHAVE"), escolhida ? sequenciaEscolhida_
                                                  : (Inclusao() ? Edt_Parcela->text() : LblSequencia->text()).trimmed().toLongLong());
    q.open();
    // Also reached when the receivable exists but is no longer in situation 'A', or falls outside
    // this return's condition.
    if (q.eof()) {
        AvisoDetDevTitulos(QStringLiteral("O código de contas a receber não foi cadastrado."));
        if (Edt_Parcela->isEnabled())
            Edt_Parcela->setFocus();
        return false;
    }
    const Centavos valor = CentavosDe(q.fieldByName(QStringLiteral("VLTIT")).value());
    const Centavos desconto = CentavosDe(q.fieldByName(QStringLiteral("DESCONTO")).value());
    LblValor->setText(FormataCentavos(valor));
    LblDesconto->setText(FormataCentavos(desconto));
    // The balance is the title less the discount already on it: 100,00 with 15,00 discounted shows
    // 85,00.
    LblSaldo->setText(FormataCentavos(valor - desconto));
    LblVencimento->setText(br::date(q.fieldByName(QStringLiteral("DTVNC")).asDate()));
    LblParcela->setText(q.fieldByName(QStringLiteral("PARCELA")).asString());
    LblCdMpg->setText(q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed());
    LblSequencia->setText(q.fieldByName(QStringLiteral("SEQUENCIA")).asString());
    LblDescrMeio->setText(q.fieldByName(QStringLiteral("DESCRMEIO")).asString().trimmed());
    // The save passes false here, otherwise reading the receivable again would overwrite the
    // history the user typed.
    if (propoeHistorico)
        Edt_Historico->setText(dev.variasNotas ? QStringLiteral("Devolução da nota fiscal nº ") + Edt_Parcela->text().trimmed()
                                               : QStringLiteral("Devolução de venda "));
    achado_ = true;
    // Skipped in a change, because locate moves the list's cursor and the save edits the current
    // row. A receivable already in the list still returns true, so the save repeats the duplicate
    // test itself.
    if (Inclusao()) {
        MemTable& t = *dev.titulos;
        if (t.locate(QStringLiteral("SeqContasaReceber"), LblSequencia->text().toInt())) {
            Edt_Valor->setText(br::formatFloat(QStringLiteral("###,##0.00"), t.fieldByName(QStringLiteral("Descontar")).asFloat()));
            AvisoDetDevTitulos(QStringLiteral("Este título já está nesta devolução."));
            Edt_Parcela->setFocus();
        } else if (propoeHistorico && CentavosDoTextoDevTitulos(Edt_Valor->text().trimmed()) == 0) {
            // What the return is still worth after the titles already in it, up to what this one owes.
            Centavos resta = TotalDevolucaoVenda(ItensDaTabelaDevolucao(*dev.itens));
            for (const DescontoDevolucaoVenda& d : DescontosDaTabelaDevolucao(t))
                resta -= d.valor;
            // A return worth 200,00 with 150,00 already discounted has 50,00 left; on a title
            // owing 80,00 the proposal is 50,00. Nothing is proposed when the return is used up,
            // and an amount already typed is kept.
            const Centavos proposto = std::min(resta, valor - desconto);
            if (proposto > 0)
                Edt_Valor->setText(FormataCentavos(proposto));
        }
    }
    return true;
}

// Warns without moving the focus or changing the amount; the refusal belongs to the save. An empty
// balance label means no receivable has been read yet, so there is nothing to compare.
void TFrm_DetalhesDevTitulosVendas::Edt_ValorExit()
{
    const QString texto = Edt_Valor->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0,00") || LblSaldo->text().isEmpty())
        return;
    if (CentavosDoTextoDevTitulos(texto) > CentavosDoTextoDevTitulos(LblSaldo->text()))
        AvisoDetDevTitulos(QStringLiteral("O valor a descontar está maior que o valor a pagar."));
}

void TFrm_DetalhesDevTitulosVendas::mnuPPTbl_ContaClick()
{
    const DevolucaoDosTitulos dev = DevolucaoAbertaDosTitulos();
    if (!dev.aberta())
        return;
    const QString venda = QString::number(dev.venda);
    const QString tabela = QStringLiteral(
        "CONTASARECEBER join CLIENTES on CLIENTES.CDCLIE = CONTASARECEBER.CDCLIE "
        "left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASARECEBER.CDPLAN "
        "left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASARECEBER.CDMPG "
        "left join CONTA on CONTA.CODCONTA = CONTASARECEBER.CODCONTA");
    // The same condition and parameters as in Edt_ParcelaExit, so that a row offered in the lookup
    // is one the later reading accepts.
    const QString condicao = QStringLiteral("where CONTASARECEBER.SITUACAO = 'A' and ") + CondicaoTitulosDaDevolucao(dev);
    const QString campos = QStringLiteral(
        "CONTASARECEBER.SEQUENCIA, CONTASARECEBER.PARCELA, CONTASARECEBER.DTVNC, CONTASARECEBER.VLTIT, "
        "CONTASARECEBER.NTITULO, CONTASARECEBER.NBOLETO, CONTASARECEBER.DUPLICATA");
    QList<ColunaBusca> colunas{{QStringLiteral("Sequencia"), QStringLiteral("Sequencia"), 100},
                               {QStringLiteral("parcela"), QStringLiteral("Parc"), 60},
                               {QStringLiteral("DtVnc"), QStringLiteral("Data do Vencimento"), dev.variasNotas ? 200 : 300},
                               {QStringLiteral("VlTit"), QStringLiteral("Valor do título"), dev.variasNotas ? 130 : 200}};
    if (dev.variasNotas)
        colunas << ColunaBusca{QStringLiteral("NTitulo"), QStringLiteral("N.F."), 100}
                << ColunaBusca{QStringLiteral("NBoleto"), QStringLiteral("Boleto"), 100};
    colunas << ColunaBusca{QStringLiteral("Duplicata"), QStringLiteral("Duplicata"), dev.variasNotas ? 150 : 200};
    const QVariantMap parametros = ParametrosTitulosDaDevolucao(dev);
    // The members are filled by position, so their order must follow the struct. In the title, +
    // binds tighter than ?:, so the sale number is added to the sale wording alone.
    BuscaTelaCampo b{DmQuiroval->Qr_ContasAReceber,
                     QStringLiteral("select ") + campos + QStringLiteral(" from ") + tabela + QLatin1Char(' ') + condicao,
                     tabela,
                     campos,
                     condicao,
                     QStringLiteral(" order by CONTASARECEBER.PARCELA"),
                     colunas,
                     QStringLiteral("parcela"),
                     {},
                     dev.variasNotas ? QStringLiteral("Contas a receber do cliente ") : QStringLiteral("Contas a receber da venda ") + venda,
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em contas a receber"),
                     parametros};
    bool escolhido = false;
    {
        // Held just while the search window is open, since opening it takes the focus from the
        // boxes. The inner block ends it before the explicit reading below.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        escolhido = AbreBusca(b, Edt_Parcela, nullptr);
    }
    // The receivable picked, not merely its instalment number: two sales may share one.
    if (escolhido && b.consulta->active() && !b.consulta->eof()) {
        sequenciaEscolhida_ = b.consulta->fieldByName(QStringLiteral("SEQUENCIA")).asInt64();
        // Stored after the search has closed, so it is the text Edt_ParcelaExit will compare to
        // recognise the pick.
        parcelaEscolhida_ = Edt_Parcela->text().trimmed();
    }
    Edt_Parcela->setFocus();
    // Called directly because giving the box the focus triggers no exit. After a cancelled search
    // it reads whatever the box holds, and a blank box just returns.
    Edt_ParcelaExit();
}

// The checks run from the cheapest to those that query the database, and each failure returns with
// the dialog open and the list unchanged.
void TFrm_DetalhesDevTitulosVendas::Frame21Btn_SalvarClick()
{
    const QString texto = Edt_Valor->text().trimmed();
    if (texto.isEmpty() || CentavosDoTextoDevTitulos(texto) == 0) {
        AvisoDetDevTitulos(QStringLiteral("Informe o valor a descontar."));
        Edt_Valor->setFocus();
        return;
    }
    if (Edt_Parcela->text().trimmed().isEmpty()) {
        QApplication::beep();
        AvisoDetDevTitulos(QStringLiteral("Informe o número da parcela. "));
        Edt_Parcela->setFocus();
        return;
    }
    const DevolucaoDosTitulos dev = DevolucaoAbertaDosTitulos();
    if (!dev.aberta() || !DmQuiroval)
        return;
    // The receivable is read again: one received (or gone) since cannot be discounted or changed.
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        if (!Edt_ParcelaExit(false))
            return;
    }
    MemTable& t = *dev.titulos;
    const int sequencia = LblSequencia->text().toInt();
    if (Inclusao() && t.locate(QStringLiteral("SeqContasaReceber"), sequencia)) {
        AvisoDetDevTitulos(QStringLiteral("Este título já está nesta devolução."));
        Edt_Parcela->setFocus();
        return;
    }
    // What this return took of the receivable when it was saved is in its discount already.
    Centavos jaDesta = 0;
    // Example: a title of 100,00 carries 30,00 of discount, all from this saved return. The
    // balance shows 70,00, yet the entry may go up to 70,00 + 30,00 = 100,00. This serves an
    // inclusion too, when a saved entry was removed from the list and is added again. A return not
    // saved has number 0 and adds nothing.
    if (dev.numero > 0)
        for (const DescontoDevolucaoVenda& d : DescontosDaDevolucaoVenda(DmQuiroval->IBTransactionQuiroval, dev.loja, dev.numero))
            if (d.sequencia == sequencia)
                jaDesta = d.valor;
    if (CentavosDoTextoDevTitulos(texto) > CentavosDoTextoDevTitulos(LblSaldo->text()) + jaDesta) {
        AvisoDetDevTitulos(kDescontoAcimaDoSaldoDevVenda);
        Edt_Valor->setFocus();
        return;
    }
    if (Inclusao())
        t.append();
    else
        t.edit();
    t.fieldByName(QStringLiteral("NPARCELA")) = LblParcela->text().toInt();
    t.fieldByName(QStringLiteral("SeqContasaReceber")) = sequencia;
    t.fieldByName(QStringLiteral("CdMpg")) = LblCdMpg->text();
    t.fieldByName(QStringLiteral("descrmeio")) = LblDescrMeio->text();
    t.fieldByName(QStringLiteral("obs")) = Edt_Historico->text().left(40);
    // Read back from the label, so this pattern must match what br::date writes; a different
    // format would give an invalid date.
    t.fieldByName(QStringLiteral("dtvnc")) = QDate::fromString(LblVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    // The list holds reais, so the centavos are divided back: 5050 becomes 50.5.
    t.fieldByName(QStringLiteral("Descontar")) = static_cast<double>(CentavosDoTextoDevTitulos(texto)) / 100.0;
    t.post();
    // Reached only after the post, so Accepted tells the caller that the list has changed.
    accept();
}

bool TFrm_DetalhesDevTitulosVendas::eventFilter(QObject* watched, QEvent* event)
{
    // The last argument runs the exit handler of the box concerned; the other boxes have none.
    // avisando_ goes along because notices and the search window also take the focus away, without
    // the user having left the box.
    if (FiltraCampoDeEntrada(watched, event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}, avisando_, false,
                             CorDeEdicaoVenda, [&] {
            if (watched == Edt_Parcela)
                Edt_ParcelaExit();
            else if (watched == Edt_Valor)
                Edt_ValorExit();
        }))
        return true;
    return QDialog::eventFilter(watched, event);
}
