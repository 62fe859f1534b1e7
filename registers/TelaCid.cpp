/*
 * Configures a three-box dialog over the CIDADE table and refuses an inclusion that repeats a name
 * within the same state. The conversions flagged in Campos and those made by hand in Duplicidade
 * have to agree, because the query compares the typed text with rows already converted.
 */
#include "registers/TelaCid.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

TFrm_DetalhesCid* Frm_DetalhesCid = nullptr;

TFrm_DetalhesCid::TFrm_DetalhesCid(QWidget* parent) : TDetalheChaveGerada(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCid"));
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Cidades"));
    // As long as the NF-e's municipality name: the official names run past 30 characters
    // ("VILA BELA DA SANTISSIMA TRINDADE").
    Edt_Cidade = CriaCampoDetalhe(this, QStringLiteral("Cidade"), QStringLiteral("Edt_Cidade"), 12, 300, 60);
    Edt_CodNfe = CriaCampoDetalhe(this, QStringLiteral("Código da Cidade"), QStringLiteral("Edt_CodNfe"), 56, 100, 7);
    // The IBGE code goes into an integer column: only digits can be typed.
    Edt_CodNfe->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), Edt_CodNfe));
    Edt_Estado = CriaCampoDetalhe(this, QStringLiteral("Estado"), QStringLiteral("Edt_Estado"), 100, 200, 17);
    TFrame21->setGeometry(0, 152, 611, 49);
    resize(611, 201);

    Tabela = QStringLiteral("CIDADE");
    CampoChave = QStringLiteral("CODCID");
    // The name is stored without accents and in capitals. The code is optional, and NuloSeVazio
    // makes an empty box a null, since an empty text is no value for an integer column.
    Campos = {{Edt_Cidade, QStringLiteral("CIDADE"), CampoDetalhe::SemAcentos | CampoDetalhe::Maiusculas},
              {Edt_CodNfe, QStringLiteral("CODNFE"), CampoDetalhe::NuloSeVazio},
              {Edt_Estado, QStringLiteral("ESTADO")}};
    Obrigatorios = {{Edt_Cidade, QStringLiteral("O campo cidade não pode ser deixado em branco.")},
                    {Edt_Estado, QStringLiteral("O campo estado não pode ser deixado em branco.")}};
    MensagemFalhaGravacao = QStringLiteral("A Cidade digitada já existe.");
    PageDownSalva = false;
    EscSai = false;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Cidade;
}

TFrm_DetalhesCid::~TFrm_DetalhesCid()
{
    if (Frm_DetalhesCid == this)
        Frm_DetalhesCid = nullptr;
}

QString TFrm_DetalhesCid::Duplicidade()
{
    // "São Paulo" is looked up as "SAO PAULO", the form Campos gives it. If a flag of the name
    // changes there, this expression must change too. The state is only trimmed, so its letters
    // are compared as typed.
    if (Inclusao() && Existe(Tabela, QStringLiteral("CIDADE = :CIDADE and ESTADO = :ESTADO"),
                             {{QStringLiteral("CIDADE"), RemoveAcentos(Edt_Cidade->text().trimmed()).toUpper()},
                              {QStringLiteral("ESTADO"), Edt_Estado->text().trimmed()}}))
        return QStringLiteral("A cidade já foi cadastrada.");
    // Reached at once for an alteration: the query runs only for an inclusion.
    return {};
}
