/*
 * Supplies a one-box dialog with the settings its inherited code works from: table, key column,
 * box-to-column list, required box and messages. The constructor fills them in, and Duplicidade
 * adds the one test of its own, run for an inclusion.
 */
#include "registers/TelaBai.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"

#include <QLineEdit>

TFrm_DetalhesBai* Frm_DetalhesBai = nullptr;

TFrm_DetalhesBai::TFrm_DetalhesBai(QWidget* parent) : TDetalheChaveGerada(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesBai"));
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Bairros"));
    Edt_Bairro = CriaCampoDetalhe(this, QStringLiteral("Bairro"), QStringLiteral("Edt_Bairro"), 12, 300, 30);
    TFrame21->setGeometry(0, 64, 611, 49);
    resize(611, 113);

    Tabela = QStringLiteral("BAIRRO");
    CampoChave = QStringLiteral("CODBAI");
    Campos = {{Edt_Bairro, QStringLiteral("BAIRRO"), CampoDetalhe::SemAcentos}};
    Obrigatorios = {{Edt_Bairro, QStringLiteral("O campo bairro não pode ser deixado em branco.")}};
    MensagemFalhaGravacao = QStringLiteral("O bairro digitado já existe.");
    PageDownSalva = false;
    EscSai = false;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Bairro;
}

TFrm_DetalhesBai::~TFrm_DetalhesBai()
{
    // A second dialog may have taken the global pointer by now, so it is cleared only while it
    // still names this one.
    if (Frm_DetalhesBai == this)
        Frm_DetalhesBai = nullptr;
}

QString TFrm_DetalhesBai::Duplicidade()
{
    // Compared as it would be stored: a name typed with accents is the plain-letter name.
    if (Inclusao() && Existe(Tabela, QStringLiteral("BAIRRO = :BAIRRO"),
                             {{QStringLiteral("BAIRRO"), RemoveAcentos(Edt_Bairro->text().trimmed())}}))
        return QStringLiteral("O bairro já foi cadastrado.");
    // An empty text means no objection. An alteration gets here without a query, since Inclusao()
    // is tested first.
    return {};
}
