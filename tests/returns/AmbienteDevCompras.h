#pragma once
// What the purchase-return tests share: the purchase fixture plus purchase 900 of supplier 10 in
// store 001 with four items (P1 in blue with IPI, P2 without colour, P1 in green, P1 in black,
// which has no balance row), its three open payables and the movement code "53"; the editor
// opened as the list opens it.
#include "tests/purchases/AmbienteCompras.h"

#include "returns/LancamentoDevCompras.h"
#include "returns/Unt_ConsultaDevCompras.h"
#include "returns/Unt_ConsultaDevTitulos.h"
#include "returns/Unt_DetalhesCabDevCompras.h"
#include "returns/Unt_DetalhesDevMerc.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/CurencyEdit.h"
#include "stock/LancamentoEstoque.h"

#include <QCheckBox>

class AmbienteDevCompras : public AmbienteCompras {
protected:
    AmbienteDevCompras()
    {
        RegistraJanelasDevolucaoCompras();
        tdb.exec("update MERLOJ set DEVFOR = 0;"
                 "update MERLOJ set SDATEST = 20 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                 "update MERLOJ set SDATEST = 8 where CDMRC = 'P2';"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, DEVFOR) values ('P1', 'VERDE', '002', 'A', 6, 0);"
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (10, '900', '001', '2026-02-10');"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, IPI)"
                 " values (10, '900', 1, '001', 'P1', 'AZUL', 4, 20, 12);"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, IPI)"
                 " values (10, '900', 2, '001', 'P2', '', 2, 5, 0);"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT)"
                 " values (10, '900', 3, '001', 'P1', 'VERDE', 5, 12.3456);"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, IPI)"
                 " values (10, '900', 4, '001', 'P1', 'PRETO', 2.5, 2, 0);"
                 // The same note number from another supplier and in another store.
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (11, '900', '001', '2026-02-11');"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT)"
                 " values (11, '900', 1, '001', 'P2', '', 9, 1);"
                 "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, DESCONTO, DTVENC, CDMPG, SITUACAO)"
                 " values (501, '001', 10, '900', 1, 300, 45, '2026-03-10', 'BOL', 'A');"
                 "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, DTVENC, CDMPG, SITUACAO)"
                 " values (502, '001', 10, '900', 2, 200, '2026-04-10', 'BOL', 'A');"
                 "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, DESCONTO, DTVENC, CDMPG, SITUACAO)"
                 " values (503, '002', 10, '900', 1, 700, 0, '2026-03-11', 'BOL', 'A');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5202', 'DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO', 4);"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('53', 'DEVOLUCAO A FORNECEDOR', 'S')");
        script.clearMessages();
    }

    // What a return posts and its deletion must give back.
    QStringList estadoDev()
    {
        QStringList r;
        r << gravado("select LOJA, CDMRC, COR, SDATEST, DEVFOR from MERLOJ order by LOJA, CDMRC, COR");
        r << gravado("select SEQUENCIA, DESCONTO from CONTASAPAGAR order by SEQUENCIA");
        r << gravado("select count(*) from LANCAMOVIM");
        r << gravado("select count(*) from CABDEVCOMPRAS");
        r << gravado("select count(*) from DEVMERC");
        r << gravado("select count(*) from DEVTITULOS");
        return r;
    }

    // Opens the editor as the list's "Incluir" does and hands it to `drive`, which closes it.
    void abreDevolucao(std::function<void(TFrm_DetalhesCabDevCompras&)> drive)
    {
        auto* f = Frm_DetalhesCabDevCompras = new TFrm_DetalhesCabDevCompras;
        QPointer<TFrm_DetalhesCabDevCompras> guarda(f);
        f->Dtp_Data->setDate(QDate(2026, 3, 1));
        f->Edt_Icms->setText(QStringLiteral("0"));
        script.onForm<TFrm_DetalhesCabDevCompras>(std::move(drive));
        ui::modal(f);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guarda.isNull()) << "the editor frees itself when it closes";
    }
    // The editor's lines as "colour|quantity|price|IPI|total" in the grid's texts.
    static QStringList linhas(TFrm_DetalhesCabDevCompras& f)
    {
        QStringList r;
        for (int i = 0; i < f.Modelo->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < f.Modelo->columnCount(); ++j)
                if (j != 1)
                    c << f.Modelo->index(i, j).data().toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // Supplier 10 and purchase 900 typed and left: the purchase's items load.
    static void digitaCompra(TFrm_DetalhesCabDevCompras& f, const char* fornecedor = "10", const char* compra = "900")
    {
        digitaESai(f.Edt_Fornec, QString::fromLatin1(fornecedor));
        digitaESai(f.Edt_Compra, QString::fromLatin1(compra));
    }
    // Places the grid on the line of that colour.
    static void naLinha(TFrm_DetalhesCabDevCompras& f, const char* cor)
    {
        f.Dbg_Grid->setFocus();
        QTest::keyClick(f.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < f.Modelo->rowCount(); ++i) {
            if (f.ClientDataSet->fieldByName(QStringLiteral("Cor")).asString() == QLatin1String(cor))
                return;
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Down);
        }
        ADD_FAILURE() << "no line of colour " << cor;
    }
    // "Excluir produto" on the line of that colour, answered Yes.
    void excluiLinha(TFrm_DetalhesCabDevCompras& f, const char* cor)
    {
        naLinha(f, cor);
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
    }
    // "Salvar" with "Confirma a gravação ?" answered Yes (and the totals question, when asked, Yes).
    void salvaDev(TFrm_DetalhesCabDevCompras& f)
    {
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    }
    // A return 102,00 of purchase 900: blue P1 × 4 and P2 × 2, note "77"; `ajusta` before the save.
    void devolucao102(std::function<void(TFrm_DetalhesCabDevCompras&)> ajusta = {})
    {
        abreDevolucao([&](TFrm_DetalhesCabDevCompras& f) {
            digitaCompra(f);
            excluiLinha(f, "VERDE");
            excluiLinha(f, "PRETO");
            digitaESai(f.Edt_NfDev, QStringLiteral("77"));
            if (ajusta)
                ajusta(f);
            salvaDev(f);
            if (f.isVisible()) {
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            }
        });
    }
    int ultimaDevolucao()
    {
        return gravado("select max(NBOLETO) from CABDEVCOMPRAS").value(0).toInt();
    }
};
