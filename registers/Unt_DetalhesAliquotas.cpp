/*
 * Edits one rate, a typed code and its percentage, on top of TDetalheCodigoDigitado. The
 * constructor ties the boxes to their columns, and each show picks the required fields for the
 * current mode before the base's own show handling runs. On saving, Duplicidade guards the code
 * and Valores supplies the converted percentage.
 */
#include "registers/Unt_DetalhesAliquotas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "registers/TabelasFiscais.h"

#include <QLineEdit>

TFrm_DetalhesAliquotas* Frm_DetalhesAliquotas = nullptr;

TFrm_DetalhesAliquotas::TFrm_DetalhesAliquotas(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesAliquotas"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código"), QStringLiteral("Edt_Codigo"), 12, 40, 2);
    Edt_aliquota = CriaCampoDetalhe(this, QStringLiteral("Alíquota (%)"), QStringLiteral("Edt_aliquota"), 56, 60, 4, false);
    Edt_aliquota->setText(QStringLiteral("0,00"));
    Edt_aliquota->setAlignment(Qt::AlignRight);
    AceitaSoNumeros(Edt_aliquota, true);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = QStringLiteral("ALIQUOTA");
    CampoChave = QStringLiteral("CODIGO");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CODIGO")}, {Edt_aliquota, QStringLiteral("PERCENTUAL")}};
    MensagemChaveExistente = QStringLiteral("O código do aliquota já foi cadastrado");
    CampoLocaliza = QStringLiteral("CODIGO");
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Aliquota;
}

TFrm_DetalhesAliquotas::~TFrm_DetalhesAliquotas()
{
    if (Frm_DetalhesAliquotas == this)
        Frm_DetalhesAliquotas = nullptr;
}

void TFrm_DetalhesAliquotas::showEvent(QShowEvent* event)
{
    // Only the first show of an inclusion removes the "0,00" set in the constructor, so showing
    // the window again does not wipe a typed rate. A blank box also lets the required-field test
    // below catch a rate that was not entered.
    if (!mostrado_ && Inclusao())
        Edt_aliquota->clear();
    // The two modes name the rate differently; an existing code is told before any blank field.
    Ordem = OrdemVerificacao::DuplicidadePrimeiro;
    if (Inclusao())
        Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                        {Edt_aliquota, QStringLiteral("O campo aliquota não pode ser deixado em branco.")}};
    else
        Obrigatorios = {{Edt_aliquota, QStringLiteral("O campo Alíquota não pode ser deixado em branco.")}};
    mostrado_ = true;
    TDetalheCodigoDigitado::showEvent(event);
}

QString TFrm_DetalhesAliquotas::Duplicidade()
{
    // CodigoExiste is asked only in an inclusion; in an alteration the record's own code would be
    // found.
    return Inclusao() && CodigoExiste() ? QStringLiteral("O código da aliquota já foi cadastrado") : QString();
}

QVariantMap TFrm_DetalhesAliquotas::Valores()
{
    QVariantMap v = TDetalheCodigoDigitado::Valores();
    // Replaces the base's entry for the percentage with the result of DecimalVirgula, while the
    // code stays as the base gave it.
    v[QStringLiteral("PERCENTUAL")] = DecimalVirgula(Edt_aliquota->text(), QStringLiteral("a alíquota"));
    return v;
}
