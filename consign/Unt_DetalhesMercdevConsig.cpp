/*
 * Edits one row of the return editor's ClientDataSet, a new one or the selected one according to
 * the caption. Leaving the code box reads the product's data and outstanding quantity;
 * Btn1_SalvarGrpClick repeats that check, tests the quantity and posts the row. The flags
 * avisando_ and fechando_ keep focus changes caused by messages or by closing from starting the
 * exit checks again. For an alteration, the caption must be changed before the dialog is shown,
 * because FormShow chooses the first box from it. Editor() is virtual, so a derived dialog can run
 * the same steps on another editor.
 */
#include "consign/Unt_DetalhesMercdevConsig.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_CabDevConsignacao.h"
#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <cmath>

TFrm_DetalhesMercDevConsig* Frm_DetalhesMercDevConsig = nullptr;

namespace {

Database& BancoMercDevConsig()
{
    return DmQuiroval->DbQuiroval;
}

// Gives an empty store code when there is no main window, instead of dereferencing a null pointer.
QString LojaMercDevConsig()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

void AvisoMercDevConsig(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// A box's number, 0 when empty or unreadable (the save reads the quantity through the field reader).
double NumeroMercDevConsig(const QLineEdit* e)
{
    return br::leNumero(e->text().trimmed()).value_or(0);
}

} // namespace

TFrm_DetalhesMercDevConsig::TFrm_DetalhesMercDevConsig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercDevConsig"));
    new TGuardaJanela(this);
    Edt_codigo = CriaCaixa(this, QStringLiteral("Produto"), "Edt_codigo", 10, 8, 120, 13);
    BtnMerc = BotaoAoLado(this, "BtnMerc", Edt_codigo, QStringLiteral("Tabela de produtos F2"));
    LblDescricao = RotuloAoLado(this, BtnMerc, 380);
    LblDescricao->setObjectName(QStringLiteral("LblDescricao"));
    Edt_Restante = CriaCaixa(this, QStringLiteral("Saldo Restante"), "Edt_Restante", 10, 52, 110, 0, false);
    Edt_Restante->setAlignment(Qt::AlignRight);
    Edt_Restante->setText(QStringLiteral("0,00"));
    Edt_Qtde = CriaCaixa(this, QStringLiteral("Qtde devolvida"), "Edt_Qtde", 140, 52, 110, 0, false);
    Edt_Qtde->setAlignment(Qt::AlignRight);
    Edt_Qtde->setText(QStringLiteral("0,00"));
    AceitaSoNumeros(Edt_Qtde, true);
    Edt_Lote = CriaCaixa(this, QStringLiteral("Lote"), "Edt_Lote", 270, 52, 130, 15);
    Edt_Icms = CriaCaixa(this, QStringLiteral("ICMS %"), "Edt_Icms", 10, 96, 60, 5, false);
    // This "0" is the mark Edt_CodigoExit looks for before proposing a rate.
    Edt_Icms->setText(QStringLiteral("0"));
    AceitaSoNumeros(Edt_Icms, true);   // a rate takes its decimal comma (17,50)
    Edt_CfOp = CriaCaixa(this, QStringLiteral("CFOP"), "Edt_CfOp", 90, 96, 90, 8);
    AceitaSoNumeros(Edt_CfOp);
    BitBtn2 = BotaoAoLado(this, "BitBtn2", Edt_CfOp, QStringLiteral("Tabela de CFOP F2"));
    LblOperacao = RotuloAoLado(this, BitBtn2, 330);
    LblOperacao->setObjectName(QStringLiteral("LblOperacao"));
    // Carries the cost from the product check to the save as text: Edt_CodigoExit or
    // PreencheAlteracao writes it and Btn1_SalvarGrpClick reads it back.
    edt_custo = new QLineEdit(this);
    edt_custo->setObjectName(QStringLiteral("edt_custo"));
    edt_custo->setText(QStringLiteral("0"));
    edt_custo->hide();

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 148, 560, 49);
    // The handler names mislead: Btn1_SalvarGrpClick is the one that saves, and
    // Btn_SalvarGrpClick, wired to the other button, only totals and leaves.
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Btn1_SalvarGrpClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { protegido([&] { Btn_SalvarGrpClick(); }); });
    connect(BtnMerc, &QToolButton::clicked, this, [this] { protegido([&] { mnuPPTbl_ContaClick(); }); });
    connect(BitBtn2, &QToolButton::clicked, this, [this] { protegido([&] { BitBtn2Click(); }); });
    // Only the boxes listed here get the exit checks, the colours and Enter moving to the next
    // box.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_codigo, Edt_Qtde, Edt_Lote, Edt_Icms, Edt_CfOp})
        w->installEventFilter(this);
    // The dialog starts in inclusion. A caller that wants an alteration sets a caption that does
    // not begin with "Inclu".
    setWindowTitle(QStringLiteral("Inclusão de produtos da devolução de consignação"));
    resize(560, 200);
}

TFrm_DetalhesMercDevConsig::~TFrm_DetalhesMercDevConsig()
{
    // Leaves the global pointer alone when a later dialog has already replaced it.
    if (Frm_DetalhesMercDevConsig == this)
        Frm_DetalhesMercDevConsig = nullptr;
}

// Null when no editor is open, so each caller here tests the result before using it.
TFrm_CabDevConsignacao* TFrm_DetalhesMercDevConsig::Editor() const
{
    return Frm_CabDevConsignacao;
}

// The mode has no field of its own: rewording or translating the caption's first five letters
// would turn inclusions into alterations.
bool TFrm_DetalhesMercDevConsig::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Fills the boxes without running Edt_CodigoExit, so the row's own rate and CFOP appear instead of
// proposals. A null rate shows as an empty box, which IcmsDaCaixa turns back into null on saving.
void TFrm_DetalhesMercDevConsig::PreencheAlteracao(const QString& produto, double quantidade, double restante,
                                                   const QString& lote, const QVariant& icms, const QString& cfop, double preco)
{
    Edt_codigo->setText(produto);
    Edt_Restante->setText(br::number(restante, 2));
    Edt_Qtde->setText(br::number(quantidade, 2));
    Edt_Lote->setText(lote);
    // As the clerk types a rate ("12,50"): the stored 12.5 as text is no number to the reader.
    Edt_Icms->setText(icms.isNull() ? QString() : br::taxa(dbvalue::toDouble(icms)));
    Edt_CfOp->setText(cfop);
    edt_custo->setText(br::number(preco, 4, false));
    if (!cfop.isEmpty())
        LblOperacao->setText(BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"),
                                        BancoMercDevConsig(), cfop));
    LblDescricao->setText(BuscaCampoSemTrim(QStringLiteral("DESCRMERC"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                            BancoMercDevConsig(), produto));
}

// ------------------------------------------------------------------ showing

void TFrm_DetalhesMercDevConsig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a minimised window is restored. The flag limits FormShow to
    // the first one, so the focus does not jump away from the box in use.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

// A new item starts at the product code, an altered one at the quantity.
void TFrm_DetalhesMercDevConsig::FormShow()
{
    // Both boxes only display values: the lot comes from PreencheAlteracao, the outstanding
    // quantity from there or from the product check.
    Edt_Lote->setEnabled(false);
    Edt_Restante->setEnabled(false);
    if (Frm_principal)
        Frm_principal->DestacaPainel(TFrame21);
    (Inclusao() ? Edt_codigo : Edt_Qtde)->setFocus();
}

// ------------------------------------------------------------------ the product

bool TFrm_DetalhesMercDevConsig::ProdutoAtivoNaLoja(const QString& produto, QString* descricao) const
{
    // MERLOJ can hold several rows for one product, so the first is enough. There is no condition
    // on the colour, unlike in the consignment's own item dialog, and a product kept only in
    // colours is accepted here.
    const QVariantMap linha = BuscaLinha(BancoMercDevConsig(),
                                         QStringLiteral("select first 1 m.DESCRMERC from MERCAD m join MERLOJ l on l.CDMRC = m.CDMRC "
                                                        "where m.CDMRC = :CDMRC and l.LOJA = :LOJA and l.STATUS = 'A'"),
                                         {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("LOJA"), LojaMercDevConsig()}});
    if (linha.isEmpty())
        return false;
    // The caller may pass null when it needs only the yes or no; on a refusal the text is left
    // unchanged.
    if (descricao)
        *descricao = linha.value(QStringLiteral("DESCRMERC")).toString();
    return true;
}

bool TFrm_DetalhesMercDevConsig::ConfereProdutoAtivo(const QString& produto, QString* descricao)
{
    if (ProdutoAtivoNaLoja(produto, descricao))
        return true;
    QApplication::beep();
    AvisoSimples(QStringLiteral("O produto não foi cadastrado."));
    Edt_codigo->setFocus();
    return false;
}

// Runs on leaving the code box and again on saving, so it has to bear repetition. A typed rate or
// CFOP is kept, while the descriptions and the outstanding quantity are read afresh each time.
// Without an editor, only the active-product test and the description remain.
bool TFrm_DetalhesMercDevConsig::Edt_CodigoExit()
{
    const QString produto = Edt_codigo->text().trimmed();
    if (produto.isEmpty())
        return true;
    TFrm_CabDevConsignacao* editor = Editor();
    QString descricao;
    if (!ConfereProdutoAtivo(produto, &descricao))
        return false;
    LblDescricao->setText(descricao);
    if (editor) {
        // Only the exact text "0" asks for a proposal; an emptied box stays empty. The header's
        // rate comes first, then the product's ICMSVENDA rounded to two decimals: 17.456 becomes
        // 1745.6, rounds to 1746 and gives 17.46.
        if (Edt_Icms->text().trimmed() == QLatin1String("0")) {
            const QVariant icms = editor->IcmsDoCabecalho();
            // A header rate below one (0,50) is a rate too, not "none".
            if (!icms.isNull() && dbvalue::toDouble(icms) != 0)
                Edt_Icms->setText(br::taxa(dbvalue::toDouble(icms)));
            else
                Edt_Icms->setText(br::general(std::round(BuscaValor(QStringLiteral("ICMSVENDA"), QStringLiteral("CDMRC"),
                                                                    QStringLiteral("IMPOSTOMERC"), BancoMercDevConsig(),
                                                                    produto) * 100) / 100));
        }
        // A typed CFOP wins, then the header's, then the one stored with the product.
        if (Edt_CfOp->text().trimmed().isEmpty()) {
            const QString cfop = editor->Edt_CfOp1->text().trimmed();
            Edt_CfOp->setText(!cfop.isEmpty() ? cfop
                                              : BuscaCampo(QStringLiteral("CFOP"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                                           BancoMercDevConsig(), produto));
        }
        // Read after the CFOP is settled, so the description matches a proposed code as well as a
        // typed one.
        LblOperacao->setText(BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"),
                                        BancoMercDevConsig(), Edt_CfOp->text()));
        // The outstanding quantity keeps its fractions (5 sent, 2,5 returned: 2,50).
        Transaction& t = DmQuiroval->DbQuiroval.defaultTransaction();
        const int consignacao = editor->Edt_Consig->text().trimmed().toInt();
        // With no value for this product the box shows 0,00, and QuantidadeAceita then refuses any
        // quantity above the tolerance.
        const std::optional<double> restante = RestanteItemConsignacao(t, consignacao, produto);
        Edt_Restante->setText(br::number(restante.value_or(0), 2));
        if (restante) {
            // The return carries the CUSTO recorded on the consignment item, not a current price
            // of the product. It is kept with four decimals, so that the trip through the text box
            // does not cut it to two.
            Query q(BancoMercDevConsig(), t);
            q.setSql(QStringLiteral("select CUSTO from CONSIG_ITENS where NDOCUM = :N and CDMRC = :P"));
            q.setParam(QStringLiteral("N"), QString::number(consignacao));
            q.setParam(QStringLiteral("P"), produto);
            q.open();
            edt_custo->setText(br::number(q.field(0).asFloat(), 4, false));
        }
        if (!editor->Inclusao() && editor->Numero() > 0
            && !BuscaLinha(BancoMercDevConsig(),
                           QStringLiteral("select first 1 CDMRC from DEVCONSIG_ITENS where NDOCUM = :N and CDMRC = :P"),
                           {{QStringLiteral("N"), QString::number(editor->Numero())}, {QStringLiteral("P"), produto}})
                    .isEmpty()) {
            QApplication::beep();
            AvisoSimples(QStringLiteral("O produto já foi consignado."));
            Edt_codigo->setFocus();
            return false;
        }
        // One consignment item is returned once in one return.
        if (Inclusao() && editor->ClientDataSet->locate(QStringLiteral("CdMrc"), produto)) {
            // Looked for only in inclusion, because in an alteration the product's own row is in
            // the list and would be found.
            AvisoMercDevConsig(QStringLiteral("Este produto já está nesta devolução."));
            Edt_codigo->setFocus();
            return false;
        }
    }
    return true;
}

void TFrm_DetalhesMercDevConsig::mnuPPTbl_ContaClick()
{
    Edt_codigo->setFocus();
    // The probe and the search window share this condition and its parameters, so the window opens
    // only when it has something to list.
    const QString condicao = QStringLiteral("where MERLOJ.CDMRC = MERCAD.CDMRC and MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A'");
    const QVariantMap parametros{{QStringLiteral("LOJA"), LojaMercDevConsig()}};
    if (BuscaLinha(BancoMercDevConsig(), QStringLiteral("select first 1 MERCAD.CDMRC from MERCAD, MERLOJ ") + condicao, parametros)
            .isEmpty()) {
        AvisoMercDevConsig(QStringLiteral("Não existem produtos cadastrados no local de origem."));
        return;
    }
    // The join gives one line per MERLOJ row, so without distinct a product with two active rows
    // in the store would be listed twice.
    BuscaTelaCampo b{DmQuiroval->Qr_Produtos,
                     QStringLiteral("select distinct MERCAD.CDMRC, MERCAD.DESCRMERC from MERCAD, MERLOJ ") + condicao,
                     QStringLiteral("MERCAD, MERLOJ"),
                     QStringLiteral("distinct MERCAD.CDMRC, MERCAD.DESCRMERC"),
                     condicao,
                     QStringLiteral(" order by MERCAD.CDMRC"),
                     {{QStringLiteral("CDMRC"), QStringLiteral("Código")}, {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 800}},
                     QStringLiteral("CDMRC"),
                     QStringLiteral("DESCRMERC"),
                     QStringLiteral("Produtos"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em produtos"),
                     parametros};
    AbreBusca(b, Edt_codigo, LblDescricao);
    // With the focus back on the code box, leaving it runs the checks on the product just picked.
    Edt_codigo->setFocus();
}

void TFrm_DetalhesMercDevConsig::BitBtn2Click()
{
    AbreBuscaCfopDevConsig(Edt_CfOp, LblOperacao);
}

// ------------------------------------------------------------------ the save

bool TFrm_DetalhesMercDevConsig::Btn1_SalvarGrpClick()
{
    // Whatever can refuse the item comes before LinhaDoEditor, since that call already puts the
    // editor's table into append or edit. A refusal after it would leave a row open without a
    // post.
    TFrm_CabDevConsignacao* editor = Editor();
    if (!editor)
        return false;
    // Edt_CodigoExit lets an empty code pass, so that the user can leave the box, and the save has
    // to refuse it itself.
    if (Edt_codigo->text().trimmed().isEmpty()) {
        AvisoMercDevConsig(QStringLiteral("o código do produto está vazio."));
        Edt_codigo->setFocus();
        return false;
    }
    {
        // The product's checks run again: a code typed and saved without leaving its box.
        const QScopedValueRollback<bool> checando(avisando_, true);
        // While this runs, avisando_ is true, so a message that takes the focus cannot start the
        // same check a second time through eventFilter. The flag returns to its former value at
        // the end of the block.
        if (!Edt_CodigoExit())
            return false;
    }
    // Must follow the product check, which has just refreshed Edt_Restante, the limit the quantity
    // is compared with.
    const std::optional<double> q = QuantidadeAceita();
    if (!q)
        return false;
    MemTable* linha = LinhaDoEditor(*editor);
    if (!linha)
        return false;
    MemTable& t = *linha;
    t.fieldByName(QStringLiteral("QTDE_DEVOL")) = *q;
    t.fieldByName(QStringLiteral("ICMS")) = IcmsDaCaixa();
    t.fieldByName(QStringLiteral("CFOP")) = Edt_CfOp->text().trimmed();
    t.fieldByName(QStringLiteral("CdMrc")) = Edt_codigo->text().trimmed();
    // Only the first 60 characters of the description go into the row.
    t.fieldByName(QStringLiteral("DescrMerc")) = LblDescricao->text().left(60);
    t.fieldByName(QStringLiteral("Preco")) = NumeroMercDevConsig(edt_custo);
    t.post();
    // An inclusion stays open and is reset for the next product, while an alteration has nothing
    // more to do and closes.
    if (Inclusao()) {
        for (QLineEdit* e : {Edt_codigo, Edt_Restante, Edt_Lote, Edt_Icms, Edt_CfOp})
            e->clear();
        LblDescricao->clear();
        LblOperacao->clear();
        // The loop above emptied this box, and an empty rate gets no proposal; back at "0", the
        // next product receives one.
        Edt_Icms->setText(QStringLiteral("0"));
        Edt_Qtde->setText(QStringLiteral("1,00"));
        Edt_codigo->setFocus();
    } else {
        // Set before close(), so that the focus lost while closing runs no exit check. The Enter
        // handling in eventFilter also reads it to know that the dialog has already closed.
        fechando_ = true;
        close();
    }
    return true;
}

std::optional<double> TFrm_DetalhesMercDevConsig::QuantidadeAceita()
{
    const std::optional<double> q = LeNumeroDoCampo(Edt_Qtde);
    if (!q)
        return std::nullopt;
    // The limit is the number shown in Edt_Restante, so that box must be filled first. With 2,50
    // outstanding, 2,50 passes, and more is refused once it exceeds the limit by more than
    // kToleranciaDevConsig.
    if (*q > NumeroMercDevConsig(Edt_Restante) + kToleranciaDevConsig) {
        AvisoMercDevConsig(kRestanteExcedidoDevConsig);
        Edt_Qtde->setFocus();
        return std::nullopt;
    }
    // Compares the number as well as the text, so "0" and "0,00" are both refused.
    if (Edt_Qtde->text().trimmed().isEmpty() || *q == 0) {
        AvisoMercDevConsig(QStringLiteral("A quantidade está vazia."));
        Edt_Qtde->setFocus();
        return std::nullopt;
    }
    return q;
}

// Returns the editor's own table, already in append or edit, and the caller must post it. The
// table still belongs to the editor.
MemTable* TFrm_DetalhesMercDevConsig::LinhaDoEditor(TFrm_CabDevConsignacao& editor)
{
    MemTable& t = *editor.ClientDataSet;
    if (Inclusao()) {
        t.append();
    } else {
        // With no row in the list there is nothing to alter, and the caller gives up on the null.
        if (t.isEmpty())
            return nullptr;
        t.edit();
    }
    return &t;
}

// Keeps two decimals and does not round to a whole rate: "7,456" becomes 745.6, rounds to 746 and
// gives 7.46. An empty box stays null, distinct from a rate of 0, while unreadable text counts as
// 0.
QVariant TFrm_DetalhesMercDevConsig::IcmsDaCaixa() const
{
    const QString icms = Edt_Icms->text().trimmed();
    return icms.isEmpty() ? QVariant() : QVariant(std::round(NumeroMercDevConsig(Edt_Icms) * 100) / 100);
}

// Saves nothing itself. Btn1_SalvarGrpClick posts rows without totalling, so the editor's total is
// brought up to date here, once, on leaving.
void TFrm_DetalhesMercDevConsig::Btn_SalvarGrpClick()
{
    if (TFrm_CabDevConsignacao* editor = Editor())
        editor->Totaliza();
    fechando_ = true;
    close();
}

// QDialog's accept, reject and the closing of a visible dialog all end here. The editor's list is
// placed on the product still in the code box; after a saved inclusion that box is empty and the
// list stays where it is.
void TFrm_DetalhesMercDevConsig::done(int resultado)
{
    fechando_ = true;
    if (TFrm_CabDevConsignacao* editor = Editor(); editor && !Edt_codigo->text().trimmed().isEmpty())
        editor->ClientDataSet->locate(QStringLiteral("CdMrc"), Edt_codigo->text().trimmed());
    QDialog::done(resultado);
    // The dialog disposes of itself, so it must be created with new, and its creator must neither
    // delete it nor keep using the pointer. The deletion is deferred because this runs inside the
    // dialog's own event handling.
    deleteLater();
}

// Takes keys first, then the entry colour, then the checks on leaving. Events that are not
// consumed still reach the box.
bool TFrm_DetalhesMercDevConsig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter && watched == Edt_Qtde && EnterNaQuantidadeSalva()) {
            // Enter in the quantity saves the item and leaves as the leave button does.
            protegido([&] {
                // After a saved inclusion the dialog is still open, so leaving totals and closes
                // it. After a saved alteration the save has already closed it, and only the total
                // is left to do. A refused save does neither, and the user stays in the dialog.
                if (Btn1_SalvarGrpClick() && !fechando_)
                    Btn_SalvarGrpClick();
                else if (fechando_ && Editor())
                    Editor()->Totaliza();
            });
            return true;
        }
        // Enter works as Tab. Returning true also keeps the key from QDialog, which could
        // otherwise press a default button.
        if (enter) {
            focusNextChild();
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(watched))
            PintaCaixa(w, QStringLiteral("E"));
    // A message box or the closing dialog also takes the focus away, and the two flags keep those
    // exits from being checked. While a check runs here, avisando_ is held true for the same
    // reason.
    if (event->type() == QEvent::FocusOut && !avisando_ && !fechando_ && SaidaDoUsuario(event)) {
        const QScopedValueRollback<bool> saindo(avisando_, true);
        auto* w = qobject_cast<QWidget*>(watched);
        protegido([&] {
            bool ok = true;
            if (watched == Edt_codigo)
                ok = Edt_CodigoExit();
            else if (watched == Edt_CfOp)
                ok = ConfereCfopDevConsig(Edt_CfOp, LblOperacao);
            // A refused code or CFOP keeps the entry colour, which marks the box that still needs
            // attention.
            if (ok && w)
                PintaCaixa(w, QStringLiteral("S"));
        });
    }
    return QDialog::eventFilter(watched, event);
}
