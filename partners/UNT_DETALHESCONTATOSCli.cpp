/*
 * Edits one contact record of a client in CONTATOSCLI, identified by the client code given at
 * construction plus a typed sequence number. The constructor builds the controls, lays them out
 * and maps them to columns for the base class TDetalheCadastro. Duplicidade tests the pair of
 * client and sequence on an inclusion. Valores starts from the base's values and adds or replaces
 * those the plain column mapping does not cover: the client, both dates, the hour and the closed
 * flag.
 */
#include "partners/UNT_DETALHESCONTATOSCli.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/BrLocale.h"
#include "registers/FuncBase.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TFrm_DETALHESCONTATOSCLI* Frm_DETALHESCONTATOSCLI = nullptr;

// The client code is fixed for the life of the dialog; the duplicate test and the saved row both
// use this same value, and no control edits it.
TFrm_DETALHESCONTATOSCLI::TFrm_DETALHESCONTATOSCLI(const QVariant& cdclie, QWidget* parent)
    : TDetalheCadastro(parent), Cliente(cdclie)
{
    setObjectName(QStringLiteral("Frm_DETALHESCONTATOSCLI"));
    Tabela = QStringLiteral("CONTATOSCLI");
    CampoChave = QStringLiteral("CDCLIE;SEQ");
    ChaveDoBanco = false;
    PerguntaSair.clear();
    SetaAcimaVolta = false;
    PageDownSalva = false;

    // Shared setup for the plain text edits. The name passed in becomes the object name, and the
    // number caps the characters that can be typed.
    auto edit = [&](const char* nome, int largura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(largura);
        ForcaMaiusculas(e);
        return e;
    };
    Edt_Seq = edit("Edt_Seq", 3);
    AceitaSoNumeros(Edt_Seq, true);
    Edt_Assunto = edit("Edt_Assunto", 50);
    Edt_Analista = edit("Edt_Analista", 15);
    Edt_Obs1 = edit("Edt_Obs1", 60);
    Edt_Obs2 = edit("Edt_Obs2", 60);
    Edt_Obs3 = edit("Edt_Obs3", 60);
    Edt_Obs4 = edit("Edt_Obs4", 60);
    Edt_Obs5 = edit("Edt_Obs5", 60);
    Edt_Obs6 = edit("Edt_Obs6", 60);
    Edt_Obs7 = edit("Edt_Obs7", 60);
    Dtp_Dataa = new QDateEdit(QDate::currentDate(), this);
    Dtp_Dataa->setObjectName(QStringLiteral("Dtp_Dataa"));
    Dtp_Dataa->setCalendarPopup(true);
    Dtp_Dataa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Datat = new QLineEdit(this);
    Dtp_Datat->setObjectName(QStringLiteral("Dtp_Datat"));
    // The mask's blank is a space, so an untouched field yields only the separators from text().
    // Valores relies on that to tell an empty date from a partial one.
    Dtp_Datat->setInputMask(QStringLiteral("99/99/9999; "));
    Edt_Hora = new QLineEdit(this);
    Edt_Hora->setObjectName(QStringLiteral("Edt_Hora"));
    Edt_Hora->setInputMask(QStringLiteral("90:00; "));
    RgFechado = new TRadioGroup(QStringLiteral("Fechado"), {QStringLiteral("Sim"), QStringLiteral("Não")}, this);
    RgFechado->setObjectName(QStringLiteral("RgFechado"));
    RgFechado->EmLinha();
    // Index 1 is "Não", so a new contact starts open; Valores tests index 0 for "Sim", which ties
    // both to the order of the captions.
    RgFechado->setItemIndex(1);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Sequência"), this), 0, 0);
    topo->addWidget(Edt_Seq, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Assunto"), this), 0, 2);
    topo->addWidget(Edt_Assunto, 0, 3);
    topo->addWidget(new QLabel(QStringLiteral("Analista"), this), 1, 0);
    topo->addWidget(Edt_Analista, 1, 1);
    layout->addLayout(topo);
    // Each call appends its group to the bottom of the main layout, so the order of the calls is
    // the order on screen: five notes, the next action, then two more notes.
    auto banda = [&](std::initializer_list<QLineEdit*> notas) {
        auto* g = new QGroupBox(QStringLiteral("Observações"), this);
        auto* v = new QVBoxLayout(g);
        for (QLineEdit* e : notas)
            v->addWidget(e);
        layout->addWidget(g);
        return g;
    };
    banda({Edt_Obs1, Edt_Obs2, Edt_Obs3, Edt_Obs4, Edt_Obs5});
    auto* acao = new QGridLayout;
    acao->addWidget(new QLabel(QStringLiteral("Próxima ação"), this), 0, 0);
    acao->addWidget(Dtp_Dataa, 0, 1);
    acao->addWidget(new QLabel(QStringLiteral("Hora"), this), 0, 2);
    acao->addWidget(Edt_Hora, 0, 3);
    layout->addLayout(acao);
    banda({Edt_Obs6, Edt_Obs7});
    auto* fim = new QGridLayout;
    fim->addWidget(new QLabel(QStringLiteral("Término"), this), 0, 0);
    fim->addWidget(Dtp_Datat, 0, 1);
    fim->addWidget(RgFechado, 0, 2);
    layout->addLayout(fim);
    layout->addWidget(TFrame21);

    Edt_Chave = Edt_Seq;
    // The client code and RgFechado have no entry here; Valores puts them into the row itself.
    Campos = {{Edt_Seq, QStringLiteral("SEQ")},         {Edt_Analista, QStringLiteral("ANALISTA")},
              {Edt_Assunto, QStringLiteral("ASSUNTO")}, {Edt_Obs1, QStringLiteral("OBS1")},
              {Edt_Obs2, QStringLiteral("OBS2")},       {Edt_Obs3, QStringLiteral("OBS3")},
              {Edt_Obs4, QStringLiteral("OBS4")},       {Edt_Obs5, QStringLiteral("OBS5")},
              {Dtp_Dataa, QStringLiteral("DATAA")},     {Edt_Obs6, QStringLiteral("OBS6")},
              {Edt_Obs7, QStringLiteral("OBS7")},       {Dtp_Datat, QStringLiteral("DATAT")},
              {Edt_Hora, QStringLiteral("HORA")}};
    // Typed or pasted, the texts are kept in upper case.
    for (CampoDetalhe& c : Campos)
        if (qobject_cast<QLineEdit*>(c.edit) && c.edit != Dtp_Datat && c.edit != Edt_Hora)
            c.opcoes = CampoDetalhe::Maiusculas;
    Obrigatorios = {{Edt_Seq, QStringLiteral("O campo sequência não pode ser deixado em branco.")}};
    Ordem = OrdemVerificacao::ObrigatoriosPrimeiro;
}

TFrm_DETALHESCONTATOSCLI::~TFrm_DETALHESCONTATOSCLI()
{
    if (Frm_DETALHESCONTATOSCLI == this)
        Frm_DETALHESCONTATOSCLI = nullptr;
}

// The move follows the base's handling and runs at each show, so the dialog returns to the same
// position. When altering, focus goes to the analyst rather than to the sequence, which is part of
// the key.
void TFrm_DETALHESCONTATOSCLI::showEvent(QShowEvent* event)
{
    TDetalheCadastro::showEvent(event);
    move(105, 113);
    if (Frm_principal)
        Frm_principal->DestacaPainel(TFrame21);
    if (Alteracao())
        Edt_Analista->setFocus();
}

QString TFrm_DETALHESCONTATOSCLI::Duplicidade()
{
    // An altered record would find its own row, so only an inclusion is tested.
    if (!Inclusao())
        return {};
    // The sequence is unique per client: client 12 and client 15 may both have sequence 3, but
    // client 12 cannot have it twice.
    if (Existe(QStringLiteral("CONTATOSCLI"), QStringLiteral("CdClie = :CdClie and Seq = :Seq"),
               {{QStringLiteral("CdClie"), Cliente}, {QStringLiteral("Seq"), Edt_Seq->text()}}))
        return QStringLiteral("Cliente + sequência já foi cadastrados");
    return {};
}

QVariantMap TFrm_DETALHESCONTATOSCLI::Valores()
{
    // The end date may stay empty; a date typed in part, or one that does not exist, is told
    // here rather than refused by the database.
    QVariant termino;
    // An untouched mask gives "//", which has no digits, so the date stays null. With only the day
    // 12 typed, the text is "12//", which has a digit but fails to parse and is refused;
    // 31/02/2024 is refused likewise.
    if (!SoDigitos(Dtp_Datat->text()).isEmpty()) {
        const QDate d = QDate::fromString(Dtp_Datat->text(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            Dtp_Datat->setFocus();
            throw ErroDeEntrada(QStringLiteral("A data de término ") + Dtp_Datat->displayText().trimmed()
                                + QStringLiteral(" não é uma data válida."));
        }
        termino = d;
    }
    // The base map must come first, because insert replaces an existing key and the values below
    // have to win over those read from the controls.
    QVariantMap v = TDetalheCadastro::Valores();
    v.insert(QStringLiteral("CDCLIE"), Cliente);
    v.insert(QStringLiteral("DATAA"), Dtp_Dataa->date());
    v.insert(QStringLiteral("DATAT"), termino);
    // The hour as typed, the mask's blanks included ("  :  " when nothing was typed).
    v.insert(QStringLiteral("HORA"), Edt_Hora->displayText());
    v.insert(QStringLiteral("FECHADO"), RgFechado->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    return v;
}
