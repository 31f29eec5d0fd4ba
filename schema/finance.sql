-- Settlements and finance: the settlement ledger of receivables and payments per document, the
-- ledger of payables, the voucher lines and the non-operating income and expense entries.

-- zt is the document kind ("jsd", "xs", "xsth", "jh", "jhth", "bx", "sp"); rzfangshi the payment
-- way ("0" cheque, "1" cash, "2" on account, "3" unpaid); by_1 the payment state; by_3 the discount.
CREATE TABLE VQ_kvrp_repair_jiesuan_main (
    xh        integer,
    yw_date   date,
    yw_code   char(20) COLLATE gbk,
    kh        char(60) COLLATE gbk,
    cp        char(60) COLLATE gbk,
    zt        char(20) COLLATE gbk,
    qc        numeric(18,2),
    bcfse     numeric(18,2),
    bcsk      numeric(18,2),
    bcye      numeric(18,2),
    qm        numeric(18,2),
    rzfangshi char(1) COLLATE gbk,
    xszt      integer,
    by_1      char(20) COLLATE gbk,
    by_3      numeric(18,2)
);

CREATE TABLE VQ_kvrp_repair_ruzhang_main (
    yw_date date,
    zt      char(20) COLLATE gbk,
    bcye    numeric(18,2)
);

CREATE TABLE vq_kvrp_pzgl_detail (
    pz_date date,
    pz_sr   numeric(18,2),
    pz_zc   numeric(18,2)
);

-- by_2 is the payment way: 1 cash, any other value cheque.
CREATE TABLE qt_yywsz (
    xh      integer,
    yw_date date,
    zy      char(60) COLLATE gbk,
    srje    numeric(18,2),
    zcje    numeric(18,2),
    jsr     char(60) COLLATE gbk,
    qm      char(60) COLLATE gbk,
    bz      char(200) COLLATE gbk,
    xszt    integer,
    by_2    numeric(18,2)
);
