/*
 * Edits one row of COMPOSICAOMRC, which ties a product (CDMRC) to a component (CDMRC1) with a
 * quantity and a price. The kit flag given to the constructor picks the wording and the
 * TIPOPRODUTO the lookup offers. To alter a row, PreencheDaLinha must fill the edits before the
 * window is shown, because the first show looks the code up. The exit handlers reformat what was
 * typed and work out the totals. Btn1_SalvarGrpClick repeats them, runs PodeGravar and only then
 * hands over to the base class save; GravaRegistro is the override that writes the row.
 */
#include "products/ComposicaoMRC.h"

#include "core/BuscaOrdenada.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/TelaDetalheProduto.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

TFrm_ComposicaoMrc* Frm_ComposicaoMrc = nullptr;

namespace {

// A number as the editor's edits hold it: points are thousands separators, the comma the decimal.
std::optional<double> LeNumeroComposicao(const QString& texto)
{
    // Points are dropped wherever they stand, so "1.234,5" reads as 1234,5 but "0.125" would read
    // as 125. Text put into the edits by code must therefore use the decimal comma. An empty
    // result means the text is no number, and callers have to test for it.
    return br::leNumero(RemoveCaractere(texto.trimmed(), QStringLiteral(".")));
}

QLineEdit* EditComposicao(QWidget* pai, const char* nome, const QString& rotulo, int x, int y, int largura)
{
    return CaixaDetalheProduto(pai, nome, rotulo, x, y, largura, largura + 40);
}

} // namespace

const TextosComposicao& TextosDaComposicao(bool kitCombo)
{
    // The strings are matched to the struct by position, so a field added or moved there must move
    // here too. Being static, both sets outlive the callers that keep a reference to them.
    static const TextosComposicao materiaPrima{
        QStringLiteral("Mat. Prima"),
        QStringLiteral("Inclusão da Matéria Prima"),
        QStringLiteral("Inclusão da Matéria Prima"),
        QStringLiteral("Alteração da Matéria Prima"),
        QStringLiteral("M"),
        QStringLiteral("O código da matéria prima está igual ao código do produto."),
        QStringLiteral("Matéria prima já associada ao código do produto."),
    };
    static const TextosComposicao kit{
        QStringLiteral("Produto do Kit Combo"),
        QStringLiteral("Inclusão da Kit Combo"),
        QStringLiteral("Inclusão de Kit Combo"),
        QStringLiteral("Alteração de Kit Combo"),
        QStringLiteral("P"),
        QStringLiteral("O código do produto está igual ao código do Kit Combo."),
        QStringLiteral("Produto já associado ao Kit Combo"),
    };
    return kitCombo ? kit : materiaPrima;
}

TFrm_ComposicaoMrc::TFrm_ComposicaoMrc(const QString& produto, bool kitCombo, QWidget* parent)
    : TDetalheCadastro(parent), produto_(produto), kit_(kitCombo)
{
    setObjectName(QStringLiteral("Frm_ComposicaoMrc"));
    // The bar made by CriaBarraDetalheProduto further down supplies the save and exit buttons in
    // place of this frame.
    TFrame21->hide();
    resize(560, 300);

    LblMateria = new QLabel(TextosDaComposicao(kit_).rotulo, this);
    LblMateria->setObjectName(QStringLiteral("LblMateria"));
    LblMateria->setGeometry(16, 12, 200, 16);
    Edt_Materia = new QLineEdit(this);
    Edt_Materia->setObjectName(QStringLiteral("Edt_Materia"));
    Edt_Materia->setGeometry(16, 28, 120, 21);
    // The limit also cuts text set by code. It must not be shorter than a stored CDMRC1, because
    // the update finds its row by this text.
    Edt_Materia->setMaxLength(14);
    // Product codes are stored in upper case: a code typed in lower case still finds its product.
    ForcaMaiusculas(Edt_Materia);
    LblMateria->setBuddy(Edt_Materia);
    BtnMateria = new QPushButton(QStringLiteral("..."), this);
    BtnMateria->setObjectName(QStringLiteral("BtnMateria"));
    BtnMateria->setGeometry(138, 28, 24, 21);
    BtnMateria->setAutoDefault(false);
    // Without focus of its own, the button leaves the cursor in Edt_Materia when clicked, so the
    // click does not count as leaving the code and start its lookup.
    BtnMateria->setFocusPolicy(Qt::NoFocus);
    LblDsFantasia1 = new QLabel(this);
    LblDsFantasia1->setObjectName(QStringLiteral("LblDsFantasia1"));
    LblDsFantasia1->setGeometry(168, 30, 380, 18);

    Edt_qtde = EditComposicao(this, "Edt_qtde", QStringLiteral("Qtde"), 16, 60, 100);
    // An untouched quantity of zero is refused by PodeGravar, while the untouched price of zero is
    // accepted.
    Edt_qtde->setText(QStringLiteral("0"));
    Edt_PrVenda = EditComposicao(this, "Edt_PrVenda", QStringLiteral("Preço Venda"), 140, 60, 100);
    Edt_PrVenda->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {Edt_qtde, Edt_PrVenda})
        e->setAlignment(Qt::AlignRight);

    Panel1 = QuadroDetalheProduto(this, {8, 112, 544, 120});
    edt_Custo1 = EditComposicao(Panel1, "edt_Custo1", QStringLiteral("Preço Custo"), 8, 8, 110);
    edt_PrVenda1 = EditComposicao(Panel1, "edt_PrVenda1", QStringLiteral("Preço Venda 1"), 140, 8, 110);
    edt_ValorCombo = EditComposicao(Panel1, "edt_ValorCombo", QStringLiteral("Valor Combo"), 8, 60, 110);
    edt_ValorHabitual = EditComposicao(Panel1, "edt_ValorHabitual", QStringLiteral("Valor Habitual"), 140, 60, 110);
    SoLeituraDetalheProduto({edt_Custo1, edt_PrVenda1, edt_ValorCombo, edt_ValorHabitual});
    for (QLineEdit* e : {edt_Custo1, edt_PrVenda1, edt_ValorCombo, edt_ValorHabitual})
        e->setAlignment(Qt::AlignRight);

    Edt_Focus = new QLineEdit(this);
    Edt_Focus->setObjectName(QStringLiteral("Edt_Focus"));
    Edt_Focus->hide();

    const BarraDetalheProduto barra = CriaBarraDetalheProduto(this, {0, 250, 560, 50}, QStringLiteral("Sair do registro"));
    Btn1_SalvarGrp = barra.salvar;
    Btn_SalvarGrp = barra.sair;
    connect(Btn1_SalvarGrp, &QPushButton::clicked, this, &TFrm_ComposicaoMrc::Btn1_SalvarGrpClick);
    connect(Btn_SalvarGrp, &QPushButton::clicked, this, &TFrm_ComposicaoMrc::Btn_SalvarGrpClick);
    connect(BtnMateria, &QPushButton::clicked, this, &TFrm_ComposicaoMrc::mnuPPTbl_ContaClick);

    Tabela = QStringLiteral("COMPOSICAOMRC");
    CampoChave = QStringLiteral("CDMRC;CDMRC1");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Materia;
    // CDMRC is not among the fields because no edit holds it: GravaRegistro takes it from
    // produto_.
    Campos = {{Edt_Materia, QStringLiteral("CDMRC1")}, {Edt_qtde, QStringLiteral("QTDE")},
              {Edt_PrVenda, QStringLiteral("PRVENDA")}};
    MensagemFalhaGravacao = TextosDaComposicao(kit_).jaAssociado;
    PerguntaSair.clear();
    PageDownSalva = false;
}

TFrm_ComposicaoMrc::~TFrm_ComposicaoMrc()
{
    // The global is cleared only while it still points here, so destroying an older editor does
    // not lose a newer one.
    if (Frm_ComposicaoMrc == this)
        Frm_ComposicaoMrc = nullptr;
}

// The row must also carry DESCRMERC, which is not among the columns this editor writes. The code
// is locked because the update uses its text to find the row: a changed code would aim at another
// component.
void TFrm_ComposicaoMrc::PreencheDaLinha(const DataSet& linha)
{
    Edt_Materia->setEnabled(false);
    BtnMateria->setEnabled(false);
    Edt_Materia->setText(linha.fieldByName(QStringLiteral("CDMRC1")).asString());
    Edt_PrVenda->setText(br::number(linha.fieldByName(QStringLiteral("PRVENDA")).asFloat(), 2, false));
    Edt_qtde->setText(br::number(linha.fieldByName(QStringLiteral("QTDE")).asFloat(), 3, false));
    LblDsFantasia1->setText(linha.fieldByName(QStringLiteral("DESCRMERC")).asString());
}

void TFrm_ComposicaoMrc::showEvent(QShowEvent* event)
{
    // Qt sends a show event again when, for instance, a minimised window is restored. Only the
    // first one loads the editor, so later ones do not start the lookup again.
    const bool primeira = !mostrado_;
    mostrado_ = true;
    // The edits keep what the list put in them: the common opening would empty the component.
    const QString materia = Edt_Materia->text();
    TDetalheCadastro::showEvent(event);
    if (!primeira)
        return;
    // The code has to be back before FormShow, whose lookup reads it from the edit.
    Edt_Materia->setText(materia);
    FormShow();
}

void TFrm_ComposicaoMrc::FormShow()
{
    if (Frm_principal)
        Frm_principal->DestacaPainel(Panel1);
    // Runs in both modes, because cost and current price come from MERCAD and not from the
    // composition row. With an empty code it just returns, so a new component opens without a
    // notice.
    Edt_MateriaExit();
    // When altering, the code edit is disabled and could not take the focus.
    if (Inclusao())
        Edt_Materia->setFocus();
    else
        Edt_qtde->setFocus();
}

// Looks the code up among the active products and shows its description, cost and price. The two
// values are cleared first, so a failed lookup never leaves those of the previous component. The
// totals are not touched here; Edt_PrVendaExit works them out.
void TFrm_ComposicaoMrc::Edt_MateriaExit()
{
    edt_Custo1->clear();
    edt_PrVenda1->clear();
    const QString codigo = Edt_Materia->text();
    if (codigo.trimmed().isEmpty()) {
        LblDsFantasia1->clear();
        return;
    }
    bool achou = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // Only STATUS 'A' is found here, whereas the existence check in PodeGravar counts a
        // product of any status. A component no longer active thus brings the notice, yet that
        // check does not refuse it.
        q.setSql(QStringLiteral("select DESCRMERC, CUSTO, PRVENDA1 from MERCAD where CDMRC = :CDMRC and STATUS = 'A'"));
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.open();
        // The return leaves only the lambda. With achou still false, the code after the block
        // clears the description and gives the notice.
        if (q.eof())
            return;
        achou = true;
        LblDsFantasia1->setText(q.fieldByName(QStringLiteral("DESCRMERC")).asString());
        // Edt_PrVendaExit reads the price below back through LeNumeroComposicao, so the texts set
        // here must keep the decimal comma.
        edt_Custo1->setText(br::general(q.fieldByName(QStringLiteral("CUSTO")).asFloat()));
        edt_PrVenda1->setText(br::general(q.fieldByName(QStringLiteral("PRVENDA1")).asFloat()));
    });
    if (achou)
        return;
    LblDsFantasia1->clear();
    AvisoUsuario(QStringLiteral("O código do produto não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    if (Edt_Materia->isEnabled())
        Edt_Materia->setFocus();
}

void TFrm_ComposicaoMrc::Edt_QtdeExit()
{
    // A quantity keeps its three decimals (a component may weigh 0,125 of the product).
    const QString texto = Edt_qtde->text();
    // A blank quantity becomes a visible zero, which PodeGravar then refuses.
    if (texto.trimmed().isEmpty()) {
        Edt_qtde->setText(QStringLiteral("0,000"));
        return;
    }
    // "1,5" becomes "1,500". Text that is no number stays as typed, so the user can mend it when
    // the save refuses it.
    if (const auto v = LeNumeroComposicao(texto))
        Edt_qtde->setText(br::number(*v, 3, false));
}

// Formats the price and works out both totals. With price 2,50, quantity 3,000 and current price
// 3,00, the combo value is 7,50 and the habitual value 9,00. A new quantity reaches the totals
// only when this runs, which is why the save calls it after Edt_QtdeExit.
void TFrm_ComposicaoMrc::Edt_PrVendaExit()
{
    const QString texto = Edt_PrVenda->text();
    const auto preco = LeNumeroComposicao(texto);
    if (preco)
        Edt_PrVenda->setText(br::number(*preco, 2, false));
    const auto qtde = LeNumeroComposicao(Edt_qtde->text());
    const auto habitual = LeNumeroComposicao(edt_PrVenda1->text());
    // Both totals are cleared if any of the three numbers cannot be read, so no total from earlier
    // values stays on screen.
    if (!preco || !qtde || !habitual) {
        edt_ValorCombo->clear();
        edt_ValorHabitual->clear();
        return;
    }
    edt_ValorCombo->setText(br::number(*preco * *qtde, 2, false));
    edt_ValorHabitual->setText(br::number(*habitual * *qtde, 2, false));
}

// Opens the product search, limited to active products of the type this composition takes, with
// Edt_Materia and the description label as its targets. It overwrites the search fields of
// Frm_principal, which other windows share.
void TFrm_ComposicaoMrc::mnuPPTbl_ContaClick()
{
    if (!DmQuiroval || !Frm_principal)
        return;
    TFrm_principal& p = *Frm_principal;
    const TextosComposicao& textos = TextosDaComposicao(kit_);
    const QString tipo = QStringLiteral("and TIPOPRODUTO = :TIPOPRODUTO ");
    auto* tela = Frm_TelaCampo = new TFrm_TelaCampo;
    LblDsFantasia1->clear();
    p.TabelaPesquisa = QStringLiteral(
        "MERCAD LEFT JOIN FORNEC ON  MERCAD.CDFRN=FORNEC.CDFRN LEFT JOIN GRUPO ON MERCAD.CDGRUPO=GRUPO.CDGRUPO LEFT JOIN "
        "SUBGRUPO ON SUBGRUPO.CDSGRUPO=MERCAD.CDSGRUP");
    p.CondicaoPesquisa = QStringLiteral("where MERCAD.status='A' ") + tipo;
    p.CamposPesquisa.clear();
    p.OrdemPesquisa.clear();
    tela->spdIncluir->hide();
    tela->ImgIncluir->hide();
    tela->DefineGeometria();
    tela->DefineQuery(DmQuiroval->Qr_Produtos);
    tela->IBQuery1->close();
    // MERCAD's own columns: the joins only narrow the search, and their columns would repeat names.
    tela->IBQuery1->setSql(QStringLiteral("SELECT MERCAD.* FROM ") + p.TabelaPesquisa + QStringLiteral(" ") +
                           p.CondicaoPesquisa);
    // Kept by the query through the orderings and searches that rewrite its text.
    tela->IBQuery1->setParam(QStringLiteral("TIPOPRODUTO"), textos.tipoBusca);
    tela->LimpaColunas();
    tela->AdicionaColuna(QStringLiteral("cdmrc"), QStringLiteral("Código"));
    tela->AdicionaColuna(QStringLiteral("DescrMerc"), QStringLiteral("Descrição"), 800);
    tela->CampoChave = QStringLiteral("cdMrc");
    tela->CampoDescricao = QStringLiteral("DescrMerc");
    tela->NomeTabela = QStringLiteral("Mercad");
    tela->EditDestino = Edt_Materia;
    tela->LabelDestino = LblDsFantasia1;
    // The mode is read from the caption, so this text has to begin with "Inclusão"; otherwise the
    // save would try to update a row that does not exist yet.
    setWindowTitle(textos.inclusaoBusca);
    MostraBuscaOrdenada(tela, QString());
    // Leaving the code edit afterwards runs Edt_MateriaExit, which brings the cost and price of
    // the chosen component.
    Edt_Materia->setFocus();
}

// Stops at the first failed check, so the user gets one message at a time. The checks that need
// the database are skipped when Frm_principal is null.
bool TFrm_ComposicaoMrc::PodeGravar()
{
    const TextosComposicao& textos = TextosDaComposicao(kit_);
    const QString componente = Edt_Materia->text();
    const auto recusa = [](const QString& mensagem, QWidget* campo) {
        AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        campo->setFocus();
        return false;
    };
    // These two checks suit only a new component. When altering, the pair is already stored and
    // would be counted as its own duplicate, refusing the save.
    if (Inclusao()) {
        if (componente == produto_)
            return recusa(textos.mesmoCodigo, Edt_Materia);
        if (Frm_principal &&
            Frm_principal->TotalRegistros(QStringLiteral("COMPOSICAOMRC"), QStringLiteral("CDMRC = :CDMRC and CDMRC1 = :CDMRC1"),
                                          {{QStringLiteral("CDMRC"), produto_}, {QStringLiteral("CDMRC1"), componente}}) > 0)
            return recusa(textos.jaAssociado, Edt_Materia);
    }
    const auto qtde = LeNumeroComposicao(Edt_qtde->text());
    // The number was already rounded by Edt_QtdeExit: "0,0004" has become "0,000" and is refused
    // here, instead of being stored as zero.
    if (!qtde || *qtde <= 0)
        return recusa(QStringLiteral("A quantidade tem que ser maior do que zero."), Edt_qtde);
    if (!LeNumeroComposicao(Edt_PrVenda->text()))
        return recusa(br::mensagemNumeroInvalido(Edt_PrVenda->text()), Edt_PrVenda);
    if (Frm_principal &&
        Frm_principal->TotalRegistros(QStringLiteral("MERCAD"), QStringLiteral("CDMRC = :CDMRC"),
                                      {{QStringLiteral("CDMRC"), componente}}) == 0)
        return recusa(QStringLiteral("Código inexistente na tabela de produtos."), Edt_Materia);
    return true;
}

void TFrm_ComposicaoMrc::Btn1_SalvarGrpClick()
{
    // What leaving the edits does comes first, as when the focus leaves them for the hidden edit.
    Edt_QtdeExit();
    Edt_PrVendaExit();
    // Starts as false, so an error raised during the checks does not lead to a save.
    bool pode = false;
    protegido([&] { pode = PodeGravar(); });
    if (pode)
        TFrame21Btn_SalvarClick();
}

void TFrm_ComposicaoMrc::Btn_SalvarGrpClick()
{
    TFrame21_SairGrpClick();
}

// Works inside the transaction it is given and does not commit it. An update changes only quantity
// and price; the pair of codes serves to find the row.
void TFrm_ComposicaoMrc::GravaRegistro(Transaction& transacao)
{
    Query q(transacao.database(), transacao);
    if (Inclusao()) {
        q.setSql(QStringLiteral(
            "insert into COMPOSICAOMRC (CDMRC,CDMRC1, QTDE, PRVENDA) values (:CDMRC,:CDMRC1, :QTDE, :PRVENDA)"));
        q.setParam(QStringLiteral("CDMRC"), produto_);
        q.setParam(QStringLiteral("CDMRC1"), Edt_Materia->text());
    } else {
        q.setSql(QStringLiteral("update COMPOSICAOMRC set QTDE = :QTDE, PRVENDA = :PRVENDA  where  CDMRC=:OLD_CDMRC AND "
                                "CDMRC1 = :OLD_CDMRC1"));
        q.setParam(QStringLiteral("OLD_CDMRC"), produto_);
        q.setParam(QStringLiteral("OLD_CDMRC1"), Edt_Materia->text());
    }
    // The stored value comes from the formatted text, so it equals what the screen shows. The zero
    // is only a fallback, since PodeGravar has already refused text that cannot be read.
    q.setParam(QStringLiteral("QTDE"), LeNumeroComposicao(Edt_qtde->text()).value_or(0));
    q.setParam(QStringLiteral("PRVENDA"), LeNumeroComposicao(Edt_PrVenda->text()).value_or(0));
    q.execSql();
    // An update that matches no row is no error to the database, so without this test the user's
    // change would be lost silently.
    if (!Inclusao() && q.rowsAffected() == 0)
        throw ErroDeEntrada(QStringLiteral("Este componente já não está na composição: foi excluído em outra estação."));
}

void TFrm_ComposicaoMrc::PosicionaLista(Query& lista)
{
    // CDMRC1 alone identifies the row only while the list holds the components of a single
    // product.
    lista.locate(QStringLiteral("CDMRC1"), Edt_Materia->text());
}

bool TFrm_ComposicaoMrc::eventFilter(QObject* watched, QEvent* event)
{
    // A point typed in the quantity or the price is the decimal comma.
    if (event->type() == QEvent::KeyPress && (watched == Edt_qtde || watched == Edt_PrVenda)) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->text() == QLatin1String(".")) {
            // The comma replaces any selected text, as typing would. Returning true keeps the
            // point itself out of the edit, where "0.5" would later be read as 5.
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup menu is not leaving the field, so it
        // neither reformats the text nor starts a lookup.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // The number edits are handled at once, but the code lookup is queued: it may show a
            // notice and move the focus back, which has to wait until the current focus change is
            // over. The visibility test drops the lookup if the window has closed meanwhile.
            if (watched == Edt_qtde)
                Edt_QtdeExit();
            else if (watched == Edt_PrVenda)
                Edt_PrVendaExit();
            else if (watched == Edt_Materia && Edt_Materia->isEnabled())
                QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_MateriaExit(); }, Qt::QueuedConnection);
        }
    }
    return TDetalheCadastro::eventFilter(watched, event);
}
