-- Repair orders: the header, its labour items, its sundry fees and the material issued to it.
-- Money on the header and the labour items has four decimals, elsewhere two. Mileage is text.

CREATE TABLE VQ_kvrp_wtd_repair_main (
    xh        integer,
    yw_code   char(20) COLLATE gbk,
    yw_date   datetime,
    cp        char(20) COLLATE gbk,
    cx        char(60) COLLATE gbk,
    cz        char(60) COLLATE gbk,
    jcr       char(20) COLLATE gbk,
    gzk       char(20) COLLATE gbk,
    fdjhm     char(60) COLLATE gbk,
    cjhm      char(60) COLLATE gbk,
    jc_date   datetime,
    xllb      char(20) COLLATE gbk,
    gjwg_date datetime,
    gjxlfy    numeric(18,4),
    gjljfy    numeric(18,4),
    jclc      char(20) COLLATE gbk,
    dw        char(200) COLLATE gbk,
    yl        char(20) COLLATE gbk,
    khdz      char(60) COLLATE gbk,
    lxr       char(60) COLLATE gbk,
    lxdh      char(60) COLLATE gbk,
    js_date   datetime,
    cc_date   datetime,
    jsfs      char(20) COLLATE gbk,
    zje       numeric(18,4),
    ysje      numeric(18,4),
    yj        numeric(18,4),
    wxfzj     numeric(18,4),
    wxzk      numeric(18,4),
    wxcb      numeric(18,4),
    clfzj     numeric(18,4),
    clzk      numeric(18,4),
    clcb      numeric(18,4),
    fjfzj     numeric(18,4),
    fjfzk     numeric(18,4),
    fjfcb     numeric(18,4),
    djzt      char(20) COLLATE gbk,
    zt        char(20) COLLATE gbk,
    xszt      integer,
    sxr       char(30) COLLATE gbk,
    fphm      char(30) COLLATE gbk,
    czdh      char(14) COLLATE gbk,
    jsd_id    char(20) COLLATE gbk,
    khly      char(20) COLLATE gbk,
    pgzt      integer,
    sh        integer,
    llzt      char(10) COLLATE gbk,
    khcode    char(50) COLLATE gbk
);
CREATE TRIGGER VQ_kvrp_wtd_repair_main_identity AFTER INSERT ON VQ_kvrp_wtd_repair_main
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_wtd_repair_main SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
-- Orders are looked up by number (follow-up import, complaint pick, material issues) and listed
-- per customer and per plate.
CREATE INDEX VQ_kvrp_wtd_repair_main_yw_code ON VQ_kvrp_wtd_repair_main (yw_code);
CREATE INDEX VQ_kvrp_wtd_repair_main_khcode ON VQ_kvrp_wtd_repair_main (khcode);
CREATE INDEX VQ_kvrp_wtd_repair_main_cp ON VQ_kvrp_wtd_repair_main (cp);

CREATE TABLE VQ_kvrp_wtd_repair_xiangmu (
    yw_code char(20) COLLATE gbk,
    xlz     char(20) COLLATE gbk,
    xlxm    char(200) COLLATE gbk,
    xlf     numeric(18,4)
);
CREATE INDEX VQ_kvrp_wtd_repair_xiangmu_yw_code ON VQ_kvrp_wtd_repair_xiangmu (yw_code);

CREATE TABLE VQ_kvrp_wtd_repair_otherfree (
    xh      integer,
    yw_code char(20) COLLATE gbk,
    qt_date date,
    fymc    char(200) COLLATE gbk,
    je      numeric(18,2),
    zk      numeric(18,2),
    ssje    numeric(18,2),
    cb      numeric(18,2),
    bz      char(250) COLLATE gbk,
    zt      char(20) COLLATE gbk,
    xszt    integer
);
CREATE INDEX VQ_kvrp_wtd_repair_otherfree_yw_code ON VQ_kvrp_wtd_repair_otherfree (yw_code);

-- Material issued to repair orders: the header carries the repair order's number.
CREATE TABLE VQ_kvrp_repair_lingliao_main (
    yw_code char(20) COLLATE gbk,
    rq      date
);
CREATE INDEX VQ_kvrp_repair_lingliao_main_yw_code ON VQ_kvrp_repair_lingliao_main (yw_code);

CREATE TABLE VQ_kvrp_repair_lingliao_detail (
    yw_code char(20) COLLATE gbk,
    sl      numeric(18,2),
    cb      numeric(18,2),
    je      numeric(18,2)
);
CREATE INDEX VQ_kvrp_repair_lingliao_detail_yw_code ON VQ_kvrp_repair_lingliao_detail (yw_code);
