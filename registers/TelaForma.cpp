/*
 * Edits a payment form and its instalment terms. The constructor builds twelve numbered edits and
 * maps them to PRAZO1 to PRAZO12. Duplicidade looks for the code on an inclusion, Valores turns
 * the typed texts into column values, and PosicionaLista finds the row in the list.
 */
#include "registers/TelaForma.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "db/Query.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

TFrm_DetalhesForma* Frm_DetalhesForma = nullptr;

TFrm_DetalhesForma::TFrm_DetalhesForma(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesForma"));
    Edt_CdFpg = CriaCampoDetalhe(this, QStringLiteral("Código"), QStringLiteral("Edt_CdFpg"), 12, 50, 3);
    Edt_Descricao = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Descricao"), 56, 300, 30);

    auto* grupo = new QGroupBox(QStringLiteral("Prazo de pagamento (Dias)"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    grupo->setGeometry(16, 104, 580, 70);
    // Index and caption differ by one: i = 0 is "1ª", Edt_prazo1 and PRAZO1. With a step of 47 the
    // twelfth edit starts at 527 and ends at 567, inside the group's 580; more terms would need a
    // wider group.
    for (int i = 0; i < kPrazos; ++i) {
        auto* legenda = new QLabel(QStringLiteral("%1ª").arg(i + 1), grupo);
        legenda->setGeometry(10 + i * 47, 20, 40, 16);
        auto* edit = new QLineEdit(grupo);
        edit->setObjectName(QStringLiteral("Edt_prazo%1").arg(i + 1));
        edit->setGeometry(10 + i * 47, 38, 40, 21);
        edit->setMaxLength(3);
        legenda->setBuddy(edit);
        Edt_prazo[i] = edit;
    }
    TFrame21->setGeometry(0, 186, 611, 49);
    resize(611, 235);

    Tabela = QStringLiteral("FORMAPGTO");
    CampoChave = QStringLiteral("CDFPG");
    ChaveDoBanco = false;
    Campos = {{Edt_CdFpg, QStringLiteral("CDFPG")}, {Edt_Descricao, QStringLiteral("DESCRICAO")}};
    // The column names follow the same i + 1 numbering as Valores; change both together.
    for (int i = 0; i < kPrazos; ++i)
        Campos.append({Edt_prazo[i], QStringLiteral("PRAZO%1").arg(i + 1)});
    Obrigatorios = {{Edt_CdFpg, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Descricao, QStringLiteral("O campo descrição não pode ser deixado em branco.")}};
    MensagemFalhaGravacao = QStringLiteral("A forma de pagamento digitada já existe.");
    PageDownSalva = false;
    EscSai = false;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Forma;
}

TFrm_DetalhesForma::~TFrm_DetalhesForma()
{
    if (Frm_DetalhesForma == this)
        Frm_DetalhesForma = nullptr;
}

QString TFrm_DetalhesForma::Duplicidade()
{
    // The code is compared trimmed, as Valores supplies it, so that surrounding spaces do not hide
    // a duplicate.
    if (Inclusao() && Existe(Tabela, QStringLiteral("CDFPG = :CDFPG"), {{QStringLiteral("CDFPG"), Edt_CdFpg->text().trimmed()}}))
        return QStringLiteral("A forma de pagamento já foi cadastrada.");
    return {};
}

QVariantMap TFrm_DetalhesForma::Valores()
{
    QVariantMap valores{{QStringLiteral("CDFPG"), Edt_CdFpg->text().trimmed()},
                        {QStringLiteral("DESCRICAO"), Edt_Descricao->text().trimmed()}};
    for (int i = 0; i < kPrazos; ++i) {
        const QString texto = Edt_prazo[i]->text().trimmed();
        // Stays a null QVariant for a blank term, which keeps "no instalment" apart from a typed
        // 0.
        QVariant dias;
        if (!texto.isEmpty()) {
            bool ok = false;
            // "30" gives 30; "3x" and "-5" both throw, and no map is returned.
            const int n = texto.toInt(&ok);
            if (!ok || n < 0)
                throw ErroDeEntrada(QStringLiteral("O prazo \"%1\" não é um número de dias válido.").arg(texto));
            dias = n;
        }
        valores.insert(QStringLiteral("PRAZO%1").arg(i + 1), dias);
    }
    return valores;
}

void TFrm_DetalhesForma::PosicionaLista(Query& lista)
{
    // The code's edit stays enabled in an alteration and may hold another text, so the row is
    // sought by the key kept in ChaveAlterada.
    lista.locate(CampoChave, Inclusao() ? QVariant(Edt_CdFpg->text().trimmed()) : ChaveAlterada.value(0));
}
