-- Work tables of the stock and purchase reports.

CREATE TABLE REFMRC (
    CDGRP VARCHAR(3),
    CDMRCFRN VARCHAR(25) NOT NULL,
    DESCRMERC VARCHAR(60) NOT NULL,
    PRVENDA1 NUMERIC(15,3)
);
