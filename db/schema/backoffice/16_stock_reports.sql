-- Work tables of the stock and purchase reports.

-- The price list by supplier reference: each user's run keeps its own rows.
CREATE TABLE REFMRC (
    CDGRP VARCHAR(3),
    CDMRCFRN VARCHAR(25) NOT NULL,
    DESCRMERC VARCHAR(70) NOT NULL,
    PRVENDA1 NUMERIC(15,3),
    USUARIO VARCHAR(10)
);
