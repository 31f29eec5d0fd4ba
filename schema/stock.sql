-- Parts, tools and stock: the part master, the stock per part, warehouse and custom field, and
-- the documents that move stock. On lines xszt tells parts (1) from tools (2); on purchase lines
-- bz is the currency.

-- Part master; the widths follow the purchase-line columns its values are copied into.
CREATE TABLE ba_car_partinfo_list (
    "配件编码"     char(20) COLLATE gbk PRIMARY KEY,
    "配件名称规格" char(60) COLLATE gbk,
    "所属车型"     char(20) COLLATE gbk,
    "单位"         char(20) COLLATE gbk,
    "进价"         numeric(18,2)
);

CREATE TABLE VQ_kvrp_qipei_KC_kucun_main (
    pjbm    char(20) COLLATE gbk,
    pjmc    char(60) COLLATE gbk,
    ck      char(60) COLLATE gbk,
    cd      char(60) COLLATE gbk,
    kcl     numeric(18,2),
    pjjj    numeric(18,2),
    zxjj    numeric(18,2),
    xsj     numeric(18,2),
    pfj     numeric(18,2),
    cangwei char(10) COLLATE gbk,
    cx      char(60) COLLATE gbk,
    dw      char(10) COLLATE gbk,
    pycode  char(30) COLLATE gbk,
    PRIMARY KEY (pjbm, ck, cd)
);

-- Purchase receipts (parts, xszt 1, and tools, xszt 2).
CREATE TABLE VQ_kvrp_qipei_JH_Stock_main (
    xh      integer,
    yw_code char(20) COLLATE gbk,
    zd_date datetime,
    gys     char(60) COLLATE gbk,
    ck      char(60) COLLATE gbk,
    fphm    char(20) COLLATE gbk,
    zje     numeric(18,2),
    bz      char(200) COLLATE gbk,
    zt      char(20) COLLATE gbk,
    xszt    integer,
    ddh     char(20) COLLATE gbk,
    jhd_id  char(20) COLLATE gbk
);
CREATE TRIGGER VQ_kvrp_qipei_JH_Stock_main_identity AFTER INSERT ON VQ_kvrp_qipei_JH_Stock_main
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_qipei_JH_Stock_main SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE INDEX VQ_kvrp_qipei_JH_Stock_main_yw_code ON VQ_kvrp_qipei_JH_Stock_main (yw_code);

CREATE TABLE VQ_kvrp_qipei_JH_Stock_detail (
    xh      integer,
    yw_code char(20) COLLATE gbk,
    pjbm    char(20) COLLATE gbk,
    pjmc    char(60) COLLATE gbk,
    cd      char(60) COLLATE gbk,
    by_1    char(20) COLLATE gbk,
    bz      char(20) COLLATE gbk,
    hl      numeric(18,2),
    sl      numeric(18,2),
    dw      char(20) COLLATE gbk,
    dj      numeric(18,2),
    je      numeric(18,2),
    lsj     numeric(18,2),
    pfj     numeric(18,2),
    zt      char(20) COLLATE gbk,
    xszt    integer,
    cangwei char(20) COLLATE gbk,
    by_2    char(60) COLLATE gbk
);
CREATE TRIGGER VQ_kvrp_qipei_JH_Stock_detail_identity AFTER INSERT ON VQ_kvrp_qipei_JH_Stock_detail
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_qipei_JH_Stock_detail SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE INDEX VQ_kvrp_qipei_JH_Stock_detail_yw_code ON VQ_kvrp_qipei_JH_Stock_detail (yw_code);

-- Purchase returns.
CREATE TABLE VQ_kvrp_qipei_JH_Cancel_main (
    yw_code char(20) COLLATE gbk,
    zd_date date,
    zt      char(20) COLLATE gbk,
    zje     numeric(18,2)
);

CREATE TABLE VQ_kvrp_qipei_JH_Cancel_detail (
    yw_code char(20) COLLATE gbk,
    je      numeric(18,2),
    xszt    integer
);
CREATE INDEX VQ_kvrp_qipei_JH_Cancel_detail_yw_code ON VQ_kvrp_qipei_JH_Cancel_detail (yw_code);

-- Sales and issues out of stock (lines: 1 retail sale, 2 tool issue).
CREATE TABLE VQ_kvrp_qipei_XS_outstore_main (
    yw_code char(20) COLLATE gbk,
    rq      date,
    zt      char(20) COLLATE gbk,
    zje     numeric(18,2)
);

CREATE TABLE VQ_kvrp_qipei_XS_outstore_detail (
    yw_code char(20) COLLATE gbk,
    sl      numeric(18,2),
    cb      numeric(18,2),
    je      numeric(18,2),
    xszt    integer
);
CREATE INDEX VQ_kvrp_qipei_XS_outstore_detail_yw_code ON VQ_kvrp_qipei_XS_outstore_detail (yw_code);

-- Sales returns.
CREATE TABLE VQ_kvrp_qipei_XS_tuihuo_main (
    yw_code char(20) COLLATE gbk,
    rq      date,
    zt      char(20) COLLATE gbk,
    zje     numeric(18,2)
);

CREATE TABLE VQ_kvrp_qipei_XS_tuihuo_detail (
    yw_code char(20) COLLATE gbk,
    sl      numeric(18,2),
    cb      numeric(18,2),
    xszt    integer
);
CREATE INDEX VQ_kvrp_qipei_XS_tuihuo_detail_yw_code ON VQ_kvrp_qipei_XS_tuihuo_detail (yw_code);

-- Tool issues (quantities and amounts are whole numbers).
CREATE TABLE VQ_kvrp_qipei_GJ_outstore_main (
    yw_code char(20) COLLATE gbk,
    rq      datetime,
    lyr     char(20) COLLATE gbk
);

CREATE TABLE VQ_kvrp_qipei_GJ_outstore_detail (
    yw_code char(20) COLLATE gbk,
    pjbm    char(20) COLLATE gbk,
    pjmc    char(50) COLLATE gbk,
    gg      char(50) COLLATE gbk,
    sl      numeric(18,0),
    dj      numeric(18,0),
    je      numeric(18,0),
    ck      char(60) COLLATE gbk,
    bz      char(200) COLLATE gbk
);
CREATE INDEX VQ_kvrp_qipei_GJ_outstore_detail_yw_code ON VQ_kvrp_qipei_GJ_outstore_detail (yw_code);
