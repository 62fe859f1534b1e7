/*
 * Builds the list window, the entry dialog and the picker for invoice message texts, over the
 * query QR_Mensagens. The constructors mostly hand table names, columns and captions to the base
 * classes, and the overrides add what is particular to this register. The list creates the dialog
 * through CriaDetalhe and then treats the detail it receives as that same type. EscolheMensagemNF
 * runs the lookup on the same query and reads the chosen row from it, and CopiaMensagemNF puts the
 * result into four edits.
 */
#include "registers/MensagensNF.h"

#include "core/AbreLista.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/DetalhesCadastro.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

TFrm_MensagensNF* Frm_MensagensNF = nullptr;
TFrm_DetalhesMensagens* Frm_DetalhesMensagens = nullptr;

namespace {
// Shared by the report and the picker, so the order here is the order in which lines are printed
// and returned. DESCR5 is left out of both.
const char* const kLinhasMensagemNF[] = {"DESCR1", "DESCR2", "DESCR3", "DESCR4"};
}

// ------------------------------------------------------------------ the list

TFrm_MensagensNF::TFrm_MensagensNF(QWidget* parent) : TListaCadastro(*DmQuiroval->QR_Mensagens, parent)
{
    setObjectName(QStringLiteral("Frm_MensagensNF"));
    Tabela = QStringLiteral("Mensagensnf");
    SqlLista = QStringLiteral("Select * from MENSAGENSNF order by CODIGO");
    // Ends open after "order by " so that a column name can be appended; the trailing space is
    // needed.
    SqlOrdenada = QStringLiteral("Select * from MENSAGENSNF order by ");
    TituloBarra = QStringLiteral("Mensagens da NF ");
    Colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 70},
               {QStringLiteral("DESCR1"), QStringLiteral("Mensagem 1"), 215},
               {QStringLiteral("DESCR2"), QStringLiteral("Mensagem 2"), 225},
               {QStringLiteral("DESCR3"), QStringLiteral("Mensagem 3"), 208},
               {QStringLiteral("DESCR4"), QStringLiteral("Mensagem 4"), 180}};
    CampoChave = QStringLiteral("CODIGO");
    CampoDescricao = QStringLiteral("CODIGO");
    CaptionInclusao = QStringLiteral("Inclusão de Mensagens");
    CaptionAlteracao = QStringLiteral("Alteração de Mensagens");
    TituloRelatorio = QStringLiteral("Relatório de mensagens da nota fiscal");
    // Without this the grid's key presses would not be sure to reach the F1 branch of eventFilter.
    Dbg_Grid->installEventFilter(this);
}

// F1 on the grid is consumed even when there is no main form to show the help; every other event
// goes on to the base list.
bool TFrm_MensagensNF::eventFilter(QObject* watched, QEvent* event)
{
    // F1 in the grid: the shared list help with this register's line.
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (Frm_principal)
            Frm_principal->AjudaGenericaConsulta(
                windowTitle(),
                QStringLiteral("Esta tela é para o cadastro de mensagens que vão para os dados complementares da nota fiscal."));
        return true;
    }
    return TListaCadastro::eventFilter(watched, event);
}

TFrm_MensagensNF::~TFrm_MensagensNF()
{
    // The global is cleared only while it still points here, so destroying an older window does
    // not wipe the pointer to a newer one.
    if (Frm_MensagensNF == this)
        Frm_MensagensNF = nullptr;
}

TDetalheCadastro* TFrm_MensagensNF::CriaDetalhe()
{
    // The global and the returned pointer are the same object; the dialog's destructor resets the
    // global.
    return Frm_DetalhesMensagens = new TFrm_DetalhesMensagens;
}

void TFrm_MensagensNF::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The base fills the dialog first, then the key is locked. The cast below holds because
    // CriaDetalhe of this class returns a TFrm_DetalhesMensagens.
    TListaCadastro::PreencheDetalhe(detalhe);
    // The code is the key: it never changes in an alteration.
    static_cast<TFrm_DetalhesMensagens&>(detalhe).Edt_CdMensagem->setEnabled(false);
}

void TFrm_MensagensNF::MontaRelatorio()
{
    report::Band& cab = CabecalhoRelatorio();
    cab.addLabel(QStringLiteral("Código"), 0, 76).bold();
    cab.addLabel(QStringLiteral("Mensagens"), 140, 76).bold();

    // The code beside the four lines stacked, the band framed; line 5 is never printed.
    report::Band& linha = QuickRep1.detail(*Qr_Lista, 4 * 17 + 6);
    linha.name = QStringLiteral("Detalhe");
    linha.frame = {true, true, true, true};
    linha.addField(QStringLiteral("CODIGO"), 4, 3, 130).fontFamily(QStringLiteral("Arial")).fontSize(10);
    // Lines are 17 apart, so their tops fall at 3, 20, 37 and 54; the last ends at 71 inside the
    // band of 4 * 17 + 6 = 74.
    for (int i = 0; i < 4; ++i)
        linha.addField(QString::fromLatin1(kLinhasMensagemNF[i]), 140, 3 + 17 * i, 560)
            .fontFamily(QStringLiteral("Arial"))
            .fontSize(10);
    SumarioRelatorio();
}

// ------------------------------------------------------------------ the entry dialog

TFrm_DetalhesMensagens::TFrm_DetalhesMensagens(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMensagens"));
    Edt_CdMensagem = CriaCampoDetalhe(this, QStringLiteral("Código"), QStringLiteral("Edt_CdMensagem"), 8, 140, 15);
    // Addresses of the members, so that the loop assigns the fields themselves.
    QLineEdit** linhas[] = {&Edt_Descr1, &Edt_Descr2, &Edt_Descr3, &Edt_Descr4, &Edt_Descr5};
    // Tops run 48, 88, 128, 168 and 208. The fifth would run under the button panel placed at 216,
    // which is free because that edit is hidden.
    for (int i = 0; i < 5; ++i) {
        *linhas[i] = CriaCampoDetalhe(this, QStringLiteral("Mensagem %1").arg(i + 1),
                                      QStringLiteral("Edt_Descr%1").arg(i + 1), 48 + 40 * i, 440, 60);
        (*linhas[i])->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 30 caracteres alfanuméricos."));
    }
    // Line 5 is kept but never shown: its edit and its label stay hidden.
    Edt_Descr5->hide();
    // The creating helper returns just the edit, so its label is found through the buddy link.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == Edt_Descr5)
            l->hide();
    TFrame21->setGeometry(0, 216, 472, 49);
    resize(472, 265);

    Tabela = QStringLiteral("MENSAGENSNF");
    CampoChave = QStringLiteral("CODIGO");
    ChaveDoBanco = false;
    Edt_Chave = Edt_CdMensagem;
    Campos = {{Edt_CdMensagem, QStringLiteral("CODIGO")}, {Edt_Descr1, QStringLiteral("DESCR1")},
              {Edt_Descr2, QStringLiteral("DESCR2")},     {Edt_Descr3, QStringLiteral("DESCR3")},
              {Edt_Descr4, QStringLiteral("DESCR4")},     {Edt_Descr5, QStringLiteral("DESCR5")}};
    Obrigatorios = {{Edt_CdMensagem, QStringLiteral("O código da mensagem está vazio.")}};
    MensagemFalhaGravacao = QStringLiteral("Já existe uma mensagem com este código.");
    CampoLocaliza = QStringLiteral("CODIGO");
    SetaAcimaVolta = true;
    AvisosSimples = true;
    // The dialog can be built without the data module, whereas the list's constructor dereferences
    // it and needs it to exist.
    if (DmQuiroval)
        QueryLista = DmQuiroval->QR_Mensagens;
}

TFrm_DetalhesMensagens::~TFrm_DetalhesMensagens()
{
    if (Frm_DetalhesMensagens == this)
        Frm_DetalhesMensagens = nullptr;
}

QString TFrm_DetalhesMensagens::Duplicidade()
{
    for (const QLineEdit* e : {Edt_Descr1, Edt_Descr2, Edt_Descr3, Edt_Descr4})
        if (!e->text().trimmed().isEmpty())
            return {};
    Edt_Descr1->setFocus();
    return QStringLiteral("Pelo menos uma mensagem tem que ser preenchida.");
}

// ------------------------------------------------------------------ the picker

std::optional<QStringList> EscolheMensagemNF(bool todasAsLinhas)
{
    if (!DmQuiroval)
        return std::nullopt;
    QList<ColunaBusca> colunas{{QStringLiteral("Codigo"), QStringLiteral("Código")},
                               {QStringLiteral("Descr1"), QStringLiteral("Mensagem1"), 559}};
    if (todasAsLinhas)
        for (int i = 2; i <= 5; ++i)
            colunas.append({QStringLiteral("Descr%1").arg(i), QStringLiteral("Mensagem%1").arg(i), 559});
    BuscaTelaCampo b{DmQuiroval->QR_Mensagens, QStringLiteral("select * from Mensagensnf"), QStringLiteral("Mensagensnf"),
                     {}, {}, {}, colunas, QStringLiteral("Codigo"), QStringLiteral("Codigo"), QString(), {}, false, {}};
    // The lookup writes the chosen row's code into its edit, and only on a choice: Esc, the exit
    // button or an empty register leave it empty and change nothing.
    QLineEdit escolhido;
    AbreBusca(b, &escolhido, nullptr);
    if (escolhido.text().isEmpty())
        return std::nullopt;
    // The lines come from the row the query stands on after the lookup, so nothing may move or
    // close it before they are read.
    Query& q = *DmQuiroval->QR_Mensagens;
    if (!q.active() || q.eof())
        return std::nullopt;
    QStringList linhas;
    for (const char* campo : kLinhasMensagemNF) {
        // A missing column yields an empty string instead of being skipped, which keeps the list
        // at four entries for CopiaMensagemNF.
        const Field* f = q.findField(QString::fromLatin1(campo));
        linhas << (f ? f->asString() : QString());
    }
    return linhas;
}

void CopiaMensagemNF(QLineEdit* obs1, QLineEdit* obs2, QLineEdit* obs3, QLineEdit* obs4, bool todasAsLinhas)
{
    const std::optional<QStringList> linhas = EscolheMensagemNF(todasAsLinhas);
    if (!linhas)
        return;
    // All four edits are dereferenced, so none may be null.
    QLineEdit* destinos[] = {obs1, obs2, obs3, obs4};
    for (int i = 0; i < 4; ++i) {
        // A copied line goes in whole even where typing stops short of the column's 60.
        destinos[i]->setMaxLength(std::max(destinos[i]->maxLength(), int(linhas->at(i).size())));
        // Must follow the widening, since QLineEdit cuts a set text at maxLength. With a limit of
        // 40 and a line of 55 the limit becomes 55; a limit of 60 stays.
        destinos[i]->setText(linhas->at(i));
    }
}

void AbreMensagensNF()
{
    AbreLista(Frm_MensagensNF, QString());
}
