/*
 * Edits a record whose key is typed by the user instead of being generated. The constructor binds
 * two boxes to BANCOS and names the number box as the key. Duplicidade, Valores and PosicionaLista
 * all trim what was typed, so the value tested, stored and looked up afterwards is the same one.
 */
#include "registers/TelaBanco.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"

#include <QLineEdit>

TFrm_DetalhesBancos* Frm_DetalhesBancos = nullptr;

TFrm_DetalhesBancos::TFrm_DetalhesBancos(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesBancos"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Banco nº"), QStringLiteral("Edt_Codigo"), 12, 60, 5);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Nome"), 56, 300, 30);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = QStringLiteral("BANCOS");
    CampoChave = QStringLiteral("CDBANCO");
    // These two lines go together: the key comes from a box, and Edt_Chave says which one.
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CDBANCO")}, {Edt_Nome, QStringLiteral("DESCRICAO_BANCO")}};
    Obrigatorios = {{Edt_Nome, QStringLiteral("O campo descrição não pode ser deixado em branco.")},
                    {Edt_Codigo, QStringLiteral("O campo banco não pode ser deixado em branco.")}};
    MensagemChaveExistente = QStringLiteral("Banco já Cadastrado");
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Bancos;
}

TFrm_DetalhesBancos::~TFrm_DetalhesBancos()
{
    if (Frm_DetalhesBancos == this)
        Frm_DetalhesBancos = nullptr;
}

QString TFrm_DetalhesBancos::Duplicidade()
{
    const QString codigo = Edt_Codigo->text().trimmed();
    const QString nome = Edt_Nome->text().trimmed();
    // The alteration leaves its own row out. Saving bank 10 with its name unchanged finds nothing,
    // while giving it the name held by bank 20 is refused.
    const bool existe = Inclusao()
        ? Existe(Tabela, QStringLiteral("CDBANCO = :CDBANCO"), {{QStringLiteral("CDBANCO"), codigo}})
        : Existe(Tabela, QStringLiteral("DESCRICAO_BANCO = :NOME and CDBANCO <> :CDBANCO"),
                 {{QStringLiteral("NOME"), nome}, {QStringLiteral("CDBANCO"), codigo}});
    return existe ? QStringLiteral("O banco já foi cadastrado.") : QString();
}

QVariantMap TFrm_DetalhesBancos::Valores()
{
    // Number and name are stored without the blanks typed around them.
    return {{QStringLiteral("CDBANCO"), Edt_Codigo->text().trimmed()},
            {QStringLiteral("DESCRICAO_BANCO"), Edt_Nome->text().trimmed()}};
}

void TFrm_DetalhesBancos::PosicionaLista(Query& lista)
{
    // Trimmed as in Valores: a number typed with a blank in front would not match the stored one.
    lista.locate(CampoChave, Edt_Codigo->text().trimmed());
}
