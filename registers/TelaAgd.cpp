/*
 * Edits one address book entry: contact data on one tab and notes on the other. The constructor
 * builds the boxes and maps them to columns for the common load and save of the base dialog.
 * District, city and state are codes whose descriptions appear in labels beside them; the first
 * show, the lookups and leaving a box keep those in step. The postal code is checked both on
 * leaving its box and on saving, and a wrong one does not stop the save. Salvar runs the checks,
 * then the base save collects the columns through Valores.
 */
#include "registers/TelaAgd.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "platform/Links.h"
#include "core/MontaTela.h"
#include "registers/CodigosEndereco.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"
#include "registers/TelaEst.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

TFrm_DetalhesAgd* Frm_DetalhesAgd = nullptr;

namespace {

// In the masks passed here, "0" accepts a digit without requiring it and the blank after ";" fills
// the empty positions. Qt's text() drops those blanks but keeps the literals, while displayText()
// keeps both; Valores and CepDigitado depend on the difference.
QLineEdit* Mascarada(QWidget* pagina, const QString& rotulo, const char* nome, int x, int y, int largura,
                     const QString& mascara)
{
    QLineEdit* edit = CriaCaixa(pagina, rotulo, nome, x, y, largura, 0, false);
    edit->setInputMask(mascara);
    return edit;
}


} // namespace

TFrm_DetalhesAgd::TFrm_DetalhesAgd(QWidget* parent) : TDetalheComCodigos(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesAgd"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Keeps keyboard focus among the boxes instead of stopping on the tab headers.
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    PageControl1->setGeometry(0, 0, 640, 380);
    TabDados = new QWidget;
    TabObs = new QWidget;
    PageControl1->addTab(TabDados, QStringLiteral("Dados Cadastrais"));
    PageControl1->addTab(TabObs, QStringLiteral("Observações"));

    QWidget* p = TabDados;
    Edt_Nome = CriaCaixa(p, QStringLiteral("Nome"), "Edt_Nome", 8, 8, 360, 40);
    edt_Telef = Mascarada(p, QStringLiteral("Telefone"), "edt_Telef", 8, 52, 120, QStringLiteral("(00) 0000-0000; "));
    edt_Fax = Mascarada(p, QStringLiteral("Fax"), "edt_Fax", 136, 52, 120, QStringLiteral("(00) 0000-0000; "));
    Edt_Celular = Mascarada(p, QStringLiteral("Celular"), "Edt_Celular", 264, 52, 130, QStringLiteral("(00) 00000-0000; "));
    Edt_Radio = CriaCaixa(p, QStringLiteral("Rádio"), "Edt_Radio", 402, 52, 120, 15);
    Edt_Contato = CriaCaixa(p, QStringLiteral("Contato"), "Edt_Contato", 8, 96, 360, 40);

    auto* legenda = new QLabel(QStringLiteral("Logradouro"), p);
    legenda->setGeometry(8, 140, 110, 16);
    edt_logra = new QComboBox(p);
    edt_logra->setObjectName(QStringLiteral("edt_logra"));
    // Must come before the calls on lineEdit() below, which is null while a combo is not editable.
    // NoInsert keeps typed values out of the list.
    edt_logra->setEditable(true);
    edt_logra->setInsertPolicy(QComboBox::NoInsert);
    edt_logra->addItems({QStringLiteral("RUA"), QStringLiteral("ALAMEDA"), QStringLiteral("AVENIDA"), QStringLiteral("PRACA"),
                         QStringLiteral("VILA"), QStringLiteral("TRAVESSA"), QStringLiteral("BECO"), QStringLiteral("LADEIRA"),
                         QStringLiteral("ESTRADA"), QStringLiteral("RODOVIA"), QStringLiteral("PRAIA")});
    // Adding items to an empty combo selects the first one, so without this a new entry would
    // start with "RUA".
    edt_logra->setCurrentIndex(-1);
    edt_logra->lineEdit()->setMaxLength(12);
    ForcaMaiusculas(edt_logra->lineEdit());
    edt_logra->setGeometry(8, 156, 110, 21);
    legenda->setBuddy(edt_logra);

    Edt_End = CriaCaixa(p, QStringLiteral("Endereço"), "Edt_End", 124, 140, 300, 40);
    edt_numero = CriaCaixa(p, QStringLiteral("Número"), "edt_numero", 430, 140, 70, 10);
    edt_complemento = CriaCaixa(p, QStringLiteral("Complemento"), "edt_complemento", 506, 140, 120, 20);

    // Codes of integer columns: nine digits at most, so the number always fits.
    EDT_BAIRRO1 = CriaCaixa(p, QStringLiteral("Bairro"), "EDT_BAIRRO1", 8, 184, 60, 9, false);
    BtnBaiRes = BotaoAoLado(p, "BtnBaiRes", EDT_BAIRRO1);
    LblBairro = RotuloAoLado(p, BtnBaiRes, 190);
    // Nine digits reach 999999999, under the 32-bit limit of 2147483647; a tenth digit could pass
    // it.
    Edt_Cidade = CriaCaixa(p, QStringLiteral("Cidade"), "Edt_Cidade", 320, 184, 60, 9, false);
    BtnCidRes = BotaoAoLado(p, "BtnCidRes", Edt_Cidade);
    LblCidade = RotuloAoLado(p, BtnCidRes, 200);
    Edt_Estado = CriaCaixa(p, QStringLiteral("UF"), "Edt_Estado", 8, 228, 40, 2);
    BtnEstRes = BotaoAoLado(p, "BtnEstRes", Edt_Estado);
    LblUf = RotuloAoLado(p, BtnEstRes, 210);
    Edt_Cep = Mascarada(p, QStringLiteral("CEP"), "Edt_Cep", 320, 228, 90, QStringLiteral("00000-000; "));
    Edt_Site = CriaCaixa(p, QStringLiteral("Site"), "Edt_Site", 8, 272, 360, 50);
    BtnSite = BotaoAoLado(p, "BtnSite", Edt_Site, QStringLiteral("Visitar Site"));
    Edt_Email = CriaCaixa(p, QStringLiteral("E-Mail"), "Edt_Email", 8, 316, 360, 50, false);
    // The e-mail is the one box forced to lower case, and Valores lowers it again on saving.
    ForcaMinusculas(Edt_Email);
    BtnEnviar = BotaoAoLado(p, "BtnEnviar", Edt_Email, QStringLiteral("Enviar email"));

    Memo1 = new QPlainTextEdit(TabObs);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 620, 336);

    // The button panel starts where the tabs end: 380 + 49 gives the window height of 429.
    TFrame21->setGeometry(0, 380, 640, 49);
    resize(640, 429);

    Tabela = QStringLiteral("AGENDA");
    // The key has no box and does not appear in Campos, so the user neither sees nor types it.
    CampoChave = QStringLiteral("SEQUENCIA");
    ChaveDoBanco = true;
    const int maiusculas = CampoDetalhe::Maiusculas;
    // The codes of district and city carry NuloSeVazio, so that a blank box is written as null and
    // not as an empty text in an integer column. Columns that need another form are replaced in
    // Valores.
    Campos = {{Edt_Nome, QStringLiteral("NOME"), maiusculas},
              {edt_Telef, QStringLiteral("TELEFONE")},
              {edt_Fax, QStringLiteral("FAX")},
              {Edt_Celular, QStringLiteral("CELULAR")},
              {Edt_Radio, QStringLiteral("RADIO"), maiusculas},
              {Edt_Contato, QStringLiteral("CONTATO"), maiusculas},
              {edt_logra, QStringLiteral("LOGRADOURO"), maiusculas},
              {Edt_End, QStringLiteral("ENDERECO"), maiusculas},
              {edt_numero, QStringLiteral("NUMERO"), maiusculas},
              {edt_complemento, QStringLiteral("COMPLEMENTO"), maiusculas},
              {EDT_BAIRRO1, QStringLiteral("CDBAI"), CampoDetalhe::NuloSeVazio},
              {Edt_Cidade, QStringLiteral("CDCID"), CampoDetalhe::NuloSeVazio},
              {Edt_Estado, QStringLiteral("CDUF"), maiusculas},
              {Edt_Cep, QStringLiteral("CEP")},
              {Edt_Site, QStringLiteral("SITE"), maiusculas},
              {Edt_Email, QStringLiteral("EMAIL")},
              {Memo1, QStringLiteral("OBS")}};
    CampoLocaliza = QStringLiteral("NOME");
    SetaAcimaVolta = true;
    PageDownSalva = false;   // PageDown saves only after the code check (keyPressEvent)

    // "Salvar" runs this editor's own checks before the common save.
    disconnect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, nullptr);
    // Must follow the disconnect, which removes every clicked connection from the button to this
    // dialog. In the other order this one would go too, and the button would do nothing.
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesAgd::Salvar);
    connect(BtnEnviar, &QToolButton::clicked, this, &TFrm_DetalhesAgd::BtnEnviarClick);
    connect(BtnSite, &QToolButton::clicked, this, &TFrm_DetalhesAgd::BtnSiteClick);
    connect(BtnBaiRes, &QToolButton::clicked, this, &TFrm_DetalhesAgd::BtnBaiResClick);
    connect(BtnCidRes, &QToolButton::clicked, this, &TFrm_DetalhesAgd::BtnCidResClick);
    connect(BtnEstRes, &QToolButton::clicked, this, &TFrm_DetalhesAgd::BtnEstResClick);
    // Comes last because the hints are attached to boxes that must already exist.
    CriaDicas();
}

TFrm_DetalhesAgd::~TFrm_DetalhesAgd()
{
    // A newer dialog may have taken over the global, so it is reset only if it still points to
    // this one.
    if (Frm_DetalhesAgd == this)
        Frm_DetalhesAgd = nullptr;
}

// Gives the boxes their hints in one of two forms, a hint window or plain tool tips, chosen by the
// Windows version. With the hint setting at "N" none are created.
void TFrm_DetalhesAgd::CriaDicas()
{
    if (MostraHint() == QLatin1String("N"))
        return;
    const QString inicio = QStringLiteral("Este campo deverá ser preenchido \rcom ");
    const QString ate40 = inicio + QStringLiteral("até 40 caracteres alfanuméricos");
    const QString ate20 = inicio + QStringLiteral("até 20 caracteres alfanuméricos");
    // One row per box. An empty third text means that the plain tool tip is derived from the
    // second.
    const struct {
        QWidget* caixa;
        QString texto;
        QString dicaSimples;   // the plain hint of the old family where it says something else
    } dicas[] = {
        {Edt_Nome, ate40, {}},
        {Edt_Contato, ate40, {}},
        {Edt_End, ate40, {}},
        {edt_Telef, ate20, QStringLiteral("Este campo deverá ser preenchido com até 30 caracteres alfanuméricos")},
        {edt_Fax, ate20, {}},
        {Edt_Celular, ate20, {}},
        {edt_logra, QStringLiteral("Este campo deverá ter uma das opções  \rcontidas dentro da caixa"),
         QStringLiteral("Este campo deverá ter uma das opções  contidas dentro da caixa")},
        {Edt_Cidade, inicio + QStringLiteral("até 30 caracteres alfanuméricos"), {}},
        {EDT_BAIRRO1, inicio + QStringLiteral("até 3 caracteres alfanuméricos"),
         QStringLiteral("Este campo deverá ser preenchido com até 30 caracteres alfanuméricos.")},
        {Edt_Cep, inicio + QStringLiteral("até 8 caracteres numéricos"), {}},
        {Edt_Estado, inicio + QStringLiteral("2 caracteres alfanuméricos"), {}},
        {Edt_Site, inicio + QStringLiteral("até 50 caracteres alfanuméricos, não esquecendo do www"), {}},
        {Edt_Email, inicio + QStringLiteral("até 50 caracteres alfanuméricos não esquecendo do @"), {}},
    };
    const bool antigo = VersaoWindows() == QLatin1String("98");
    // The hint window has to exist before AdicionaDica adds boxes to it.
    if (!antigo)
        CriaJanelaDicas(this);
    for (const auto& d : dicas) {
        // The plain form drops the line break and adds a full stop: "preenchido \rcom até 40 ..."
        // becomes "preenchido com até 40 ... ." without the break, since a blank already precedes
        // it.
        if (!antigo)
            AdicionaDica(d.caixa, 1, d.texto, QStringLiteral("Informação"));
        else
            d.caixa->setToolTip(!d.dicaSimples.isEmpty() ? d.dicaSimples
                                                         : QString(d.texto).remove(QLatin1Char('\r')) + QLatin1Char('.'));
    }
}

void TFrm_DetalhesAgd::showEvent(QShowEvent* event)
{
    // The flag limits FormShow to the first show, so a dialog hidden and shown again keeps the
    // place the user moved it to. It is set before the call, so a show event arising inside
    // FormShow cannot repeat it.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
    TDetalheCadastro::showEvent(event);
}

void TFrm_DetalhesAgd::FormShow()
{
    // The result is not used: an unknown code does not prevent the dialog from opening, it just
    // receives the focus.
    Descricoesf2();
    move(105, 113);
}

// Checks the three codes against their tables and refreshes the labels. It stops at the first code
// that fails and focuses its box, so the labels of the later ones are left as they were. Without
// the data module there is nothing to check and the answer is true.
bool TFrm_DetalhesAgd::Descricoesf2()
{
    if (!DmQuiroval)
        return true;
    const struct {
        QLineEdit* caixa;
        QLabel* rotulo;
        // The order decides which failing box gets the focus: state, then district, then city.
        TipoEndereco tipo;
    } codigos[] = {
        {Edt_Estado, LblUf, TipoEndereco::Estado},
        {EDT_BAIRRO1, LblBairro, TipoEndereco::Bairro},
        {Edt_Cidade, LblCidade, TipoEndereco::Cidade},
    };
    for (const auto& c : codigos) {
        if (!ConfereCodigoEndereco(c.tipo, c.caixa->text(), c.rotulo)) {
            c.caixa->setFocus();
            return false;
        }
    }
    return true;
}

bool TFrm_DetalhesAgd::CepDigitado() const
{
    // A blank mask displays as five blanks, a hyphen and three blanks; trimming leaves "-", and
    // removing that leaves nothing, so the answer is false. "01310-100" leaves "01310100" and
    // counts as typed.
    return !Edt_Cep->displayText().trimmed().remove(QLatin1Char('-')).isEmpty();
}

void TFrm_DetalhesAgd::Edt_CepExit()
{
    if (!CepDigitado() || !Frm_principal)
        return;
    // An empty answer means the code was refused; otherwise the returned form replaces what was
    // typed.
    const QString cep = Frm_principal->VerificaCep(Edt_Cep->displayText());
    if (!cep.isEmpty()) {
        Edt_Cep->setText(cep);
        return;
    }
    // Told, and the address book keeps the box as typed: a save started from it goes on.
    SaidaSoAvisa(this);
    // The focus has already moved on when this runs, since eventFilter queues the call, so it has
    // to be brought back.
    Edt_Cep->setFocus();
}

void TFrm_DetalhesAgd::BtnEnviarClick()
{
    EnviaEmail(Edt_Email->text(), QStringLiteral("Por favor informe um e-mail válido."));
}

void TFrm_DetalhesAgd::BtnSiteClick()
{
    VisitaSite(Edt_Site->text());
}

void TFrm_DetalhesAgd::BtnBaiResClick()
{
    if (!DmQuiroval)
        return;
    // Handed to the lookup as its entry form, so that a missing district can be added from there.
    Frm_DetalhesBai = new TFrm_DetalhesBai;
    Frm_DetalhesBai->setWindowTitle(QStringLiteral("Inclusão de Bairros"));
    try {
        AbreBusca(BuscaEndereco(TipoEndereco::Bairro, *DmQuiroval), EDT_BAIRRO1, LblBairro, Frm_DetalhesBai);
    }
    catch (const std::exception& e) {
        TrataErro(e);
        // After a failed lookup the codes are not checked again.
        return;
    }
    // Checks all three codes again, not just the district, so the focus may end on a state box
    // that fails.
    Descricoesf2();
}

void TFrm_DetalhesAgd::BtnCidResClick()
{
    if (!DmQuiroval)
        return;
    Frm_DetalhesCid = new TFrm_DetalhesCid;
    Frm_DetalhesCid->setWindowTitle(QStringLiteral("Inclusão de Cidades"));
    // Works like the district button, but relies on the lookup itself to set the label and does
    // not recheck the other codes.
    protegido([&] { AbreBusca(BuscaEndereco(TipoEndereco::Cidade, *DmQuiroval), Edt_Cidade, LblCidade, Frm_DetalhesCid); });
}

void TFrm_DetalhesAgd::BtnEstResClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo busca = BuscaEndereco(TipoEndereco::Estado, *DmQuiroval);
    // Changes this copy of the search alone; other users of BuscaEndereco keep their own order. No
    // entry form is passed, so states can be chosen here but not added.
    busca.ordem = QStringLiteral(" order by CdEst");
    protegido([&] { AbreBusca(busca, Edt_Estado, LblUf); });
}

QVariantMap TFrm_DetalhesAgd::Valores()
{
    // The base collects the mapped boxes first and the assignments below replace its entries;
    // called later, it would overwrite them.
    QVariantMap v = TDetalheCadastro::Valores();
    // Telephones keep their digits only; the CEP keeps its hyphen, and the empty mask when blank.
    v[QStringLiteral("TELEFONE")] = SoDigitos(edt_Telef->text());
    // "(11) 2345-6789" is stored as "1123456789", so the mask can change without touching stored
    // data.
    v[QStringLiteral("FAX")] = SoDigitos(edt_Fax->text());
    v[QStringLiteral("CELULAR")] = SoDigitos(Edt_Celular->text());
    // displayText keeps the mask's blanks, so the stored value has nine characters even when few
    // digits were typed; text() would give just "-" for a blank box.
    v[QStringLiteral("CEP")] = Edt_Cep->displayText();
    v[QStringLiteral("EMAIL")] = Edt_Email->text().toLower();
    // Blanks and line breaks around the notes are dropped, those inside are kept.
    v[QStringLiteral("OBS")] = Memo1->toPlainText().trimmed();
    return v;
}

void TFrm_DetalhesAgd::Salvar()
{
    // The name is the one check here that stops the save.
    if (CampoEmBranco(Edt_Nome, QStringLiteral("O campo nome não pode ser deixado em branco.")))
        return;
    // A wrong postal code is told, and the box is saved as typed.
    if (CepDigitado() && Frm_principal) {
        // Repeated here because the check on leaving the box is queued and runs only after the
        // focus moves, so a save may come first. A refused code leaves the box untouched.
        const QString cep = Frm_principal->VerificaCep(Edt_Cep->displayText());
        if (!cep.isEmpty())
            Edt_Cep->setText(cep);
    }
    // From here on it is the common save of the base dialog, which this button was disconnected
    // from in the constructor.
    TFrame21Btn_SalvarClick();
}

bool TFrm_DetalhesAgd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    // The notes keep their colour.
    if (watched == Memo1 && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut))
        return QDialog::eventFilter(watched, event);
    if (watched == Memo1 && tipo == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
        Edt_Site->setFocus();
        return true;
    }
    // The two numeric codes refuse printable characters other than digits. The state box is left
    // out because its code is made of letters.
    if ((watched == EDT_BAIRRO1 || watched == Edt_Cidade) && tipo == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent*>(event)->text();
        // Control characters sort below the blank and pass, so Backspace, Enter and Ctrl shortcuts
        // still work.
        if (!texto.isEmpty() && texto[0] >= QLatin1Char(' ') && !texto[0].isDigit()) {
            QApplication::beep();
            return true;
        }
    }
    const bool caixaDeCodigo = watched == Edt_Estado || watched == EDT_BAIRRO1 || watched == Edt_Cidade;
    // Exits not made by the user, as SaidaDoUsuario judges them, trigger no check.
    if (tipo == QEvent::FocusOut && SaidaDoUsuario(event)) {
        if (caixaDeCodigo) {
            ConfereAoSairDoCodigo(static_cast<QWidget*>(watched));
            // Goes straight to QDialog, so the handling in the base dialogs' own filters is
            // skipped for a box already checked here.
            return QDialog::eventFilter(watched, event);
        }
        // Queued so that the check runs once the focus change is finished; moving the focus inside
        // its own event would interfere with it. The visibility test covers a dialog closed in the
        // meantime, and Qt discards the call if the dialog is destroyed.
        if (watched == Edt_Cep)
            QMetaObject::invokeMethod(
                this, [this] { if (isVisible()) Edt_CepExit(); }, Qt::QueuedConnection);
    } else if (tipo == QEvent::FocusOut && caixaDeCodigo) {
        // Code boxes bypass the base filters on these exits as well, so no check is started from
        // there.
        return QDialog::eventFilter(watched, event);
    }
    return TDetalheCadastro::eventFilter(watched, event);
}
