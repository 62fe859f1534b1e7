// Company groups: the dialog that the store form's group lookup opens with "Incluir", its checks,
// and the alteration of a group's name.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UnitTelaCampo.h"
#include "registers/TelaGrupoEmpresas.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Drives the company group dialog along two routes, as the include form of a lookup and on its own
// for an alteration, and checks messages, focus and the rows left in TABCLI. The constructor puts
// group G01 in the table first, so the refusals have a taken code and the alteration a row to
// rename. A modal call holds the test until its window closes, so the form handlers must be queued
// on `script` before it. The handlers then type, save and check from inside the open windows.
class GruposEmpresaTest : public AmbienteCadastros {
protected:
    GruposEmpresaTest() { tdb.exec("insert into TABCLI (CDTABCLI, DESCRTABCLI) values ('G01', 'GRUPO SUL')"); }
};

TEST_F(GruposEmpresaTest, TheLookupsIncluirRefusesTakenCodesAndBlankFieldsThenTakesTheNewGroup)
{
    // Nine times the six characters of "GRUPO " make 54, and "LESTE1" brings the name to exactly
    // 60.
    const QString nome60 = QString("GRUPO ").repeated(9) + "LESTE1";
    // Each attempt types into a fresh state of the dialog; `sai` says whether the code edit is
    // left (Enter) before the save.
    const struct {
        const char* codigo;
        QString nome;
        bool sai;
        const char* mensagem;
    } recusas[] = {
        {"g01", "OUTRO", true, "O código do grupo de empresas já foi cadastrado"},   // on leaving the code
        {"G01", "OUTRO", false, "O código do grupo de empresas já foi cadastrado"},  // and again at the save
        {"", "OUTRO", false, "O campo código não pode ser deixado em branco."},
        {"G02", "", false, "O campo grupo não pode ser deixado em branco."},
    };
    // The lookup is given the addresses of these two widgets, so they must outlive the modal call
    // that fills them.
    QLineEdit codigo;
    QLabel nome;
    auto* t = Frm_TelaCampo = new TFrm_TelaCampo;
    Query* q = dm->Qr_GrupoEmpresas;
    q->close();
    t->DefineQuery(q);
    q->setSql("select * from tabcli ");
    t->LimpaColunas();
    t->AdicionaColuna("cdtabcli", "Código");
    t->AdicionaColuna("DESCRTABCLI", "Descrição", 820);
    t->CampoChave = "cdtabcli";
    t->CampoDescricao = "DESCRTABCLI";
    t->EditDestino = &codigo;
    t->LabelDestino = &nome;
    t->setWindowTitle("Grupos de Empresas");
    Frm_DetalhesGrupoempresas = new TFrm_DetalhesGrupoempresas;
    Frm_DetalhesGrupoempresas->setWindowTitle("Inclusão de grupos de empresas");
    t->FormInclusao = Frm_DetalhesGrupoempresas;
    q->open();
    principal->OrdenaPesquisa(" order by cdtabcli");

    // The order matters: this click opens the include dialog, which the next handler then serves.
    script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& w) { w.spdIncluir->click(); });
    script.onForm<TFrm_DetalhesGrupoempresas>([&](TFrm_DetalhesGrupoempresas& d) {
        EXPECT_TRUE(d.Edt_Codigo->hasFocus());
        for (const auto& r : recusas) {
            SCOPED_TRACE(r.mensagem);
            script.clearMessages();
            d.Edt_Codigo->setFocus();
            d.Edt_Codigo->clear();
            d.Edt_Nome->setText(r.nome);
            digita(d.Edt_Codigo, r.codigo);
            // Enter alone must raise the message and hold the focus; no save is clicked on this
            // path, so one message is expected on either branch.
            if (r.sai) {
                enter(d.Edt_Codigo);
                EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            } else {
                d.TFrame21->Btn_Salvar->click();
            }
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
            EXPECT_TRUE(d.isVisible());
        }
        d.Edt_Codigo->setFocus();
        d.Edt_Codigo->clear();
        digita(d.Edt_Codigo, "g02");
        enter(d.Edt_Codigo);
        EXPECT_TRUE(d.Edt_Nome->hasFocus());
        d.Edt_Nome->clear();
        // Typing 61 characters must leave 60: the final "X" is dropped and the lower case is
        // stored as capitals.
        digita(d.Edt_Nome, nome60.toLower() + "X");   // one past the limit
        // Page Down has to save and close the dialog by itself, as no save click follows.
        QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
    });
    // Saving the new group also accepts the lookup, which hands G02 and its name to the two target
    // widgets.
    EXPECT_EQ(ui::modal(t), QDialog::Accepted);
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(gravado("select CDTABCLI, DESCRTABCLI from TABCLI order by CDTABCLI"),
              (QStringList{"G01|GRUPO SUL", "G02|" + nome60}));
    EXPECT_EQ(codigo.text(), "G02");
    EXPECT_EQ(nome.text(), nome60);
}

TEST_F(GruposEmpresaTest, AnAlterationRenamesTheGroupOfTheCodeShown)
{
    dm->Qr_GrupoEmpresas->open();
    auto* d = Frm_DetalhesGrupoempresas = new TFrm_DetalhesGrupoempresas;
    // No mode flag is set: the caption and the prefilled texts are what the test changes from an
    // inclusion, and the code must come up locked.
    d->setWindowTitle("Alteração de grupos de empresas");
    d->Edt_Codigo->setText("G01");
    d->Edt_Nome->setText("GRUPO SUL");
    script.onForm<TFrm_DetalhesGrupoempresas>([&](TFrm_DetalhesGrupoempresas& d) {
        EXPECT_FALSE(d.Edt_Codigo->isEnabled());
        EXPECT_TRUE(d.Edt_Nome->hasFocus());
        d.Edt_Nome->clear();
        // The refused blank name leaves the dialog open, so the same handler can go on to type a
        // valid one.
        d.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "O campo grupo não pode ser deixado em branco.");
        digita(d.Edt_Nome, "grupo sul e sudeste");
        d.TFrame21->Btn_Salvar->click();
    });
    EXPECT_EQ(ui::modal(d), QDialog::Accepted);
    // A single row shows that the save updated G01 and did not insert a second group.
    EXPECT_EQ(gravado("select CDTABCLI, DESCRTABCLI from TABCLI"), QStringList{"G01|GRUPO SUL E SUDESTE"});
    EXPECT_EQ(dm->Qr_GrupoEmpresas->fieldByName("CDTABCLI").asString(), "G01");
}

} // namespace
