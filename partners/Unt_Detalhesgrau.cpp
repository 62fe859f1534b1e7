/*
 * Edits one prescription row of GRAU for a fixed client. Tables of widget name, column and length
 * drive the building of the eye fields, and each edit is registered in Edits by its column; the
 * constructor then lists the fields in Campos, from which the base class works. Building therefore
 * has to come before listing. Showing the form decides which fields are open, and Valores adds the
 * client and the full date values to what the base class collects. The representative's code is
 * checked when its field is left, but a wrong one does not hold the user there.
 */
#include "partners/Unt_Detalhesgrau.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "registers/DetalhesFun.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFrm_Detalhesgrau* Frm_Detalhesgrau = nullptr;

namespace {

// One edit of the grid: its object name, the GRAU column it belongs to and the greatest number of
// characters it takes.
struct CampoGrau {
    const char* nome;
    const char* coluna;
    int largura;
};

// The two eyes' rows of a band: sphere, cylinder, axis, pupillary distance, prism, base type.
const CampoGrau kLongeOd[] = {{"Edt_ODESFL", "ODESFL", 6}, {"Edt_Clyl", "CLYL", 6},       {"Edt_Eixo1L", "EIXO1L", 6},
                              {"Edt_dnp1l", "DNP1L", 6},   {"Edt_Prismal", "PRISMAL", 2}, {"Edt_Tipol", "TIPOL", 1}};
// The entries must stand in the same order as in the other three tables, since the position alone
// decides which heading an edit appears under.
const CampoGrau kLongeOe[] = {{"Edt_Oeesfl", "OEESFL", 6}, {"Edt_cyll", "CYLL", 6},         {"Edt_eixo2l", "EIXO2L", 6},
                              {"Edt_dnp2l", "DNP2L", 6},   {"Edt_Prismal1", "PRISMAL1", 2}, {"Edt_Tipol1", "TIPOL1", 1}};
const CampoGrau kPertoOd[] = {{"Edt_Odesfp", "ODESFP", 6}, {"Edt_clyp", "CLYP", 6},       {"Edt_Eixo1p", "EIXO1P", 6},
                              {"Edt_dnp1p", "DNP1P", 6},   {"Edt_PrismaP", "PRISMAP", 2}, {"Edt_Tipop", "TIPOP", 1}};
const CampoGrau kPertoOe[] = {{"Edt_Oeesfp", "OEESFP", 6}, {"Edt_cylp", "CYLP", 6},         {"Edt_Eixo2p", "EIXO2P", 6},
                              {"Edt_Dnp2p", "DNP2P", 6},   {"Edt_PrismaP1", "PRISMAP1", 2}, {"Edt_Tipop1", "TIPOP1", 1}};

} // namespace

TFrm_Detalhesgrau::TFrm_Detalhesgrau(const QVariant& cdclie, QWidget* parent) : TDetalheCadastro(parent), Cliente(cdclie)
{
    setObjectName(QStringLiteral("Frm_Detalhesgrau"));
    Tabela = QStringLiteral("GRAU");
    // The key has three parts, so one client may have several prescriptions on one date as long as
    // the TSO differs.
    CampoChave = QStringLiteral("CDCLIE;DATA;TSO");
    ChaveDoBanco = false;
    PerguntaSair.clear();
    PageDownSalva = false;
    MensagemFalhaGravacao = QStringLiteral("Este cliente já tem uma receita com esta data da consulta e este Nº do TSO.");

    auto edit = [&](const char* nome, const char* coluna, int largura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(largura);
        ForcaMaiusculas(e);
        // Edits without a column stay out of the map. Only Edt_Tso is built that way, and it is
        // reached through its own member instead.
        if (coluna)
            Edits.insert(QString::fromLatin1(coluna), e);
        return e;
    };
    auto data = [&](const char* nome) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    Dtp_Data = data("Dtp_Data");
    Edt_Tso = edit("Edt_Tso", nullptr, 6);
    Dtp_DataReceita = data("Dtp_DataReceita");

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data da consulta"), this));
    topo->addWidget(Dtp_Data);
    topo->addWidget(new QLabel(QStringLiteral("Nº do TSO"), this));
    topo->addWidget(Edt_Tso);
    topo->addStretch();
    layout->addLayout(topo);

    // The array references fix the length at six, so a table with another number of entries does
    // not compile instead of being read past its end.
    auto banda = [&](const char* titulo, const CampoGrau (&od)[6], const CampoGrau (&oe)[6]) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), this);
        auto* grade = new QGridLayout(g);
        // The first column is the sphere, named by the row's own label.
        const char* const titulos[] = {"", "CYL", "Eixo", "DNP", "Prisma", "Tipo"};
        // Column 0 belongs to the row labels, hence c + 1: heading 1, "CYL", lands in grid column
        // 2, right above od[1] and oe[1], the cylinders of the two eyes.
        for (int c = 0; c < 6; ++c)
            grade->addWidget(new QLabel(QString::fromLatin1(titulos[c]), g), 0, c + 1);
        grade->addWidget(new QLabel(QStringLiteral("OD: Esf"), g), 1, 0);
        grade->addWidget(new QLabel(QStringLiteral("OE: Esf"), g), 2, 0);
        for (int c = 0; c < 6; ++c) {
            grade->addWidget(edit(od[c].nome, od[c].coluna, od[c].largura), 1, c + 1);
            grade->addWidget(edit(oe[c].nome, oe[c].coluna, oe[c].largura), 2, c + 1);
        }
        layout->addWidget(g);
    };
    banda("Longe", kLongeOd, kLongeOe);
    banda("Perto", kPertoOd, kPertoOe);

    auto* outros = new QGroupBox(QStringLiteral("Outros dados"), this);
    auto* go = new QGridLayout(outros);
    go->addWidget(new QLabel(QStringLiteral("ADD"), outros), 0, 0);
    go->addWidget(edit("Edt_Add", "ADD1", 6), 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Informações complementares"), outros), 0, 2);
    go->addWidget(edit("Edt_Info", "INFO", 40), 0, 3, 1, 3);
    go->addWidget(new QLabel(QStringLiteral("ALT"), outros), 1, 0);
    go->addWidget(edit("Edt_Alt", "ALT", 6), 1, 1);
    go->addWidget(new QLabel(QStringLiteral("Médico/Profissional"), outros), 1, 2);
    go->addWidget(edit("Edt_Medico", "MEDICO", 40), 1, 3, 1, 3);
    go->addWidget(new QLabel(QStringLiteral("Data da receita"), outros), 2, 0);
    go->addWidget(Dtp_DataReceita, 2, 1);
    go->addWidget(new QLabel(QStringLiteral("Representante 1"), outros), 2, 2);
    // Registered in Edits under CDCOM like the others, and also kept in a member because the
    // lookup, the focus check and the name label all work on it.
    Edt_CdCom1 = edit("Edt_CdCom1", "CDCOM", 3);
    go->addWidget(Edt_CdCom1, 2, 3);
    BtnComis = new QPushButton(QStringLiteral("..."), outros);
    BtnComis->setObjectName(QStringLiteral("BtnComis"));
    BtnComis->setAutoDefault(false);
    // Keeps the focus in the code field on a click, so opening the lookup does not first set off
    // the check of an unfinished code.
    BtnComis->setFocusPolicy(Qt::NoFocus);
    go->addWidget(BtnComis, 2, 4);
    LblComis = new QLabel(outros);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    go->addWidget(LblComis, 2, 5);
    auto* tipo = new QLabel(QStringLiteral("Tipo: O - Nenhuma, 1 - Nasal, 2- Temporal, 3 - Superior, 4 - Inferior"), outros);
    go->addWidget(tipo, 3, 0, 1, 6);
    layout->addWidget(outros);

    auto* obs = new QGroupBox(QStringLiteral("Observações"), this);
    auto* gb = new QGridLayout(obs);
    gb->addWidget(edit("Edt_Obs1", "OBS1", 50), 0, 0, 1, 2);
    gb->addWidget(edit("Edt_Obs2", "OBS2", 50), 1, 0, 1, 2);
    gb->addWidget(edit("Edt_Obs3", "OBS3", 50), 2, 0, 1, 2);
    gb->addWidget(new QLabel(QStringLiteral("Representante 2"), obs), 3, 0);
    gb->addWidget(edit("Edt_Vendedor", "VENDEDOR", 20), 3, 1);
    layout->addWidget(obs);
    layout->addWidget(TFrame21);

    // No single edit holds the key here: it is made of the client, the date and the TSO.
    Edt_Chave = nullptr;
    Campos = {{Dtp_Data, QStringLiteral("DATA")}, {Edt_Tso, QStringLiteral("TSO")}};
    // Edit() returns null for a column that was never registered, so this must run after both
    // bands are built. Four tables of six give 24 fields, taken in the order far right eye, far
    // left eye, near right eye, near left eye.
    for (const CampoGrau* banda : {kLongeOd, kLongeOe, kPertoOd, kPertoOe})
        for (int c = 0; c < 6; ++c)
            Campos.append({Edit(QString::fromLatin1(banda[c].coluna)), QString::fromLatin1(banda[c].coluna)});
    for (const char* c : {"ADD1", "INFO", "ALT", "MEDICO"})
        Campos.append({Edit(QString::fromLatin1(c)), QString::fromLatin1(c)});
    Campos.append({Dtp_DataReceita, QStringLiteral("DATARECEITA")});
    for (const char* c : {"CDCOM", "OBS1", "OBS2", "OBS3", "VENDEDOR"})
        Campos.append({Edit(QString::fromLatin1(c)), QString::fromLatin1(c)});
    // Typed or pasted, the texts are kept in upper case.
    for (CampoDetalhe& c : Campos)
        if (qobject_cast<QLineEdit*>(c.edit))
            c.opcoes = CampoDetalhe::Maiusculas;
    Obrigatorios = {{Edt_Tso, QStringLiteral("O campo Nº do TSO não pode ser deixado em branco.")}};

    connect(BtnComis, &QPushButton::clicked, this, &TFrm_Detalhesgrau::BtnComisClick);
    Edt_CdCom1->installEventFilter(this);
}

TFrm_Detalhesgrau::~TFrm_Detalhesgrau()
{
    if (Frm_Detalhesgrau == this)
        Frm_Detalhesgrau = nullptr;
}

void TFrm_Detalhesgrau::showEvent(QShowEvent* event)
{
    TDetalheCadastro::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Going on would move the window back and take the focus from the field being
    // edited.
    if (event->spontaneous())
        return;
    move(105, 113);
    resize(641, 574);
    // The consultation date and the TSO are the row's key: fixed in alteration.
    const bool inclusao = Inclusao();
    Dtp_Data->setEnabled(inclusao);
    Edt_Tso->setEnabled(inclusao);
    // A disabled widget cannot take the focus, so an alteration starts at the first field that can
    // still be changed, the right eye's far sphere.
    if (inclusao)
        Dtp_Data->setFocus();
    else
        Edit(QStringLiteral("ODESFL"))->setFocus();
    // An empty code needs no lookup; a filled one gets its name shown at once, or the notice if it
    // is unknown.
    if (!Edt_CdCom1->text().trimmed().isEmpty())
        DescricoesF2();
    if (Frm_principal)
        Frm_principal->DestacaPainel(TFrame21);
}

bool TFrm_Detalhesgrau::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_CdCom1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Changing windows or opening a popup does not count as leaving the field.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            // An unknown representative is told but kept: a save started from the field goes on.
            QMetaObject::invokeMethod(this, [this] {
                // Queued so that the notice and the return of the focus happen after the current
                // focus change is over, not in the middle of it.
                if (!DescricoesF2())
                    SaidaSoAvisa(this);
            }, Qt::QueuedConnection);
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

// Looks up the name for the typed code. An empty code is valid, because the representative is
// optional, and it clears the label. An unknown one also clears it, so that a former name does not
// stay beside a code it does not belong to.
bool TFrm_Detalhesgrau::DescricoesF2()
{
    const QString codigo = Edt_CdCom1->text().trimmed();
    if (codigo.isEmpty()) {
        LblComis->clear();
        return true;
    }
    QString nome;
    protegido([&] {
        nome = BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), DmQuiroval->DbQuiroval, codigo);
    });
    // An empty name is the only sign of failure tested, so a representative registered without a
    // name is reported as not found too.
    if (nome.isEmpty()) {
        LblComis->clear();
        AvisoUsuario(QStringLiteral("O código do representante não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_CdCom1->setFocus();
        return false;
    }
    LblComis->setText(nome);
    return true;
}

void TFrm_Detalhesgrau::BtnComisClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo busca = BuscaRepresentantes(RepresentantesBusca::Todos);
    busca.tituloPesquisa.clear();
    protegido([&] { AbreBuscaRepresentantes(busca, Edt_CdCom1, LblComis); });
    Edt_CdCom1->setFocus();
}

QVariantMap TFrm_Detalhesgrau::Valores()
{
    // The base class's values are the starting point; inserting under an existing name replaces
    // its value, so DATA and DATARECEITA below end up as full date-times, and CDCLIE is added
    // because no field on the form holds it.
    QVariantMap v = TDetalheCadastro::Valores();
    v.insert(QStringLiteral("CDCLIE"), Cliente);
    // The pickers keep the time of day they were given: an altered row keeps its stored moments.
    v.insert(QStringLiteral("DATA"), Dtp_Data->dateTime());
    v.insert(QStringLiteral("DATARECEITA"), Dtp_DataReceita->dateTime());
    return v;
}
