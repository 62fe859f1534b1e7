#pragma once
// What the agency sales tests share: the register tests' environment with a store whose agency
// sales post their finance, a buying client (price table 4) tied to representative R1 at 10 %, a
// client that owes the commission, a represented firm and a creditor, three products, the menu
// entries of the agency sales, and the clerk's ways through the list, the header and its windows.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "sales/Unt_ConsultaCabVendasT.h"
#include "sales/Unt_ConsultaMercadoriasCabVendasT.h"
#include "sales/Unt_ConsultaParcelasCabVendasT.h"
#include "sales/Unt_DetalhesCabVendasT.h"
#include "sales/Unt_DetalhesMercVendasT.h"

#include <QDateEdit>

class AmbienteVendasTerceiros : public AmbienteCadastros {
protected:
    AmbienteVendasTerceiros()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into CONFIG (SEQPROD, SEQVENDAST, EMPR) values (1, 40, 'ORVIK');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into PARAMETROS (CDLOJA, GERARFINANCEIRO, CLIENTESDIVERSOS, CDMPGVENDA, CODCONTAVENDA, CHEQUEVISTA,"
                 " CHEQUEPRE, MOSTRAPEDIDOS) values ('001', 'V', 3, 'BOL', 7, 'CHV', 'CHP', 'N');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (7, 'CAIXA', 'Caixa', '001');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('BOL', 'BOLETO', 'R');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('DIN', 'DINHEIRO', 'C');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHV', 'CHEQUE A VISTA', 'R');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, PERCCOMIS) values ('R1', '001', 'ROBERTO', 'A', 10);"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, CDPRECO)"
                 " values (3, 'MARIA DA SILVA ME', 'MARIA FANTASIA DE TESTES LTDA', 'A', 'R1', '4');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (4, 'FABRICA REPRESENTADA SA', 'FABRICA', 'A');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (5, 'FIRMA REPRESENTADA LTDA', 'FIRMA', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'CREDOR REPRESENTANTE', 'CREDOR', 'C');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, PRVENDA1, PRVENDA4, COMISSAOPRODVENDA, DESCONTO)"
                 " values ('P1', 'PARAFUSO SEXTAVADO', 'A', 'S', 20, 25, 5, 18);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, PRVENDA1, PRVENDA4, COMISSAOPRODVENDA)"
                 " values ('P2', 'PORCA', 'A', 'S', 10, 0, 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN, PRVENDA1) values ('P3', 'ARRUELA', 'I', 'S', 7)");
        RegistraVendasTerceiros();
        principal->AbreParametros();
        script.clearMessages();
    }

    static void digita(QWidget* e, const QString& texto)
    {
        e->setFocus();
        if (auto* l = qobject_cast<QLineEdit*>(e))
            l->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // Typed, then left by Tab.
    static void preenche(QWidget* e, const QString& texto)
    {
        digita(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    void naLista(std::function<void(TFrm_ConsultaCabVendasT&)> drive)
    {
        AmbienteCadastros::naLista<TFrm_ConsultaCabVendasT>(QStringLiteral("VendaTerceiros"), [&](TFrm_ConsultaCabVendasT& l) {
            drive(l);
            l.TFrameBase1->TbFechar->click();
        });
    }
    // The header of a new sale (or of a change of the current row) driven by `drive`.
    void noCabecalho(TFrm_ConsultaCabVendasT& l, bool inclusao, std::function<void(TFrm_DetalhesCabVendasT&)> drive)
    {
        script.onForm<TFrm_DetalhesCabVendasT>(std::move(drive));
        (inclusao ? l.TFrameBase1->TbIncluir : l.TFrameBase1->TbAlterar)->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    void nosItens(TFrm_DetalhesCabVendasT& c, std::function<void(TFrm_ConsultaMercadoriasCabVendasT&)> drive)
    {
        script.onForm<TFrm_ConsultaMercadoriasCabVendasT>(std::move(drive));
        c.Mercadorias->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void nasParcelas(TFrm_DetalhesCabVendasT& c, std::function<void(TFrm_ConsultaParcelasCabVendasT&)> drive)
    {
        script.onForm<TFrm_ConsultaParcelasCabVendasT>(std::move(drive));
        c.Parcelas->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The item form of a new item, driven by `drive` (which saves or leaves).
    void novoItem(TFrm_ConsultaMercadoriasCabVendasT& l, std::function<void(TFrm_DetalhesMercVendasT&)> drive)
    {
        script.onForm<TFrm_DetalhesMercVendasT>(std::move(drive));
        l.TFrameBase1->TbIncluir->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One item typed and saved in the open include form.
    static void item(TFrm_DetalhesMercVendasT& d, const char* produto, const char* quantidade)
    {
        preenche(d.Edt_Mercadoria, QString::fromLatin1(produto));
        preenche(d.Edt_Qtde, QString::fromLatin1(quantidade));
        d.TFrame21->Btn_Salvar->click();
    }
    // The items of the header's table: "item|product|quantity|price".
    static QStringList itens(TFrm_DetalhesCabVendasT& c)
    {
        QStringList r;
        MemTable& t = *c.ClientDataSetProdutos;
        for (t.first(); !t.eof(); t.next())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(t.fieldByName("ITEM").asInteger())
                     .arg(t.fieldByName("CDMRC").asString())
                     .arg(t.fieldByName("QUANTIDADE").asFloat())
                     .arg(t.fieldByName("PRUNIT").asFloat());
        return r;
    }
};
