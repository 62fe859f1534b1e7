/*
 * Copies what a CNPJ lookup found into the open supplier editor. TConsultaCnpj supplies the form
 * and its fields, and ImportaDados moves their texts across, resolving state, district and city
 * through CodigoDoNome. The editor is a plain pointer that is not deleted here, so it has to be
 * alive when the import runs.
 */
#include "partners/Unit_ConsultaReceitaf.h"

#include "core/UnitUtil.h"
#include "partners/TelaForn.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TFrm_ConsultaReceitaf* Frm_ConsultaReceitaf = nullptr;

TFrm_ConsultaReceitaf::TFrm_ConsultaReceitaf(TFrm_DetalhesFornec* editor, QWidget* parent)
    : TConsultaCnpj(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Frm_ConsultaReceitaf"));
}

TFrm_ConsultaReceitaf::~TFrm_ConsultaReceitaf()
{
    if (Frm_ConsultaReceitaf == this)
        Frm_ConsultaReceitaf = nullptr;
}

void TFrm_ConsultaReceitaf::ImportaDados()
{
    if (!editor_)
        return;
    TFrm_DetalhesFornec& e = *editor_;
    e.Edt_Cgc->setText(Edit_Inscricao->text());
    e.Edt_Razao->setText(Edit_Nome->text());
    e.Edt_fantasia->setText(edt_Fantasia->text());
    e.Edt_End->setText(Rua());
    e.edt_logra->setEditText(TipoDeRua());
    e.edt_numero->setText(Edit_Numero->text());
    e.edt_complemento->setText(Edit_Complemento->text());
    e.Edt_Cep->setText(RemoveCaractere(Edit_Cep->text(), QStringLiteral(".")));
    e.Edt_Estado->setText(Edit_UF->text());
    e.Edt_Email->setText(edt_email->text());
    // One text carries both phones: positions 0 to 14 go to the telephone and 17 to 31 to the
    // mobile, skipping the two characters between. With 17 characters or fewer, the mobile comes
    // out empty.
    e.edt_Telef->setText(edt_fone->text().mid(0, 15));
    e.edt_Cel1->setText(edt_fone->text().mid(17, 15));
    e.LblCidRes->setText(Edit_Minicipio->text());
    e.LblBaiRes->setText(Edit_Bairro->text());
    e.LblUfRes->setText(CodigoDoNome(QStringLiteral("DescrEst"), QStringLiteral("CdEst"), QStringLiteral("Estado"), Edit_UF->text()));
    e.edt_Bairro->setText(CodigoDoNome(QStringLiteral("CodBai"), QStringLiteral("Bairro"), QStringLiteral("Bairro"), Edit_Bairro->text()));
    e.Edt_Cidade->setText(CodigoDoNome(QStringLiteral("CodCid"), QStringLiteral("Cidade"), QStringLiteral("Cidade"), Edit_Minicipio->text()));
}
