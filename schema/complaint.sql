-- Complaints: the header (one row per complaint, identified by its number yw_code) and its
-- summary lines, tied to the header by the same number.

CREATE TABLE VQ_kvrp_repair_shouhou_tousu (
    xh        integer,
    yw_code   char(20) COLLATE gbk,
    ts_name   char(20) COLLATE gbk,
    ts_phone  char(20) COLLATE gbk,
    jdr       char(20) COLLATE gbk,
    ts_lx     char(20) COLLATE gbk,
    ts_date   datetime,
    wx_code   char(20) COLLATE gbk,
    wx_date   datetime,
    jcr       char(20) COLLATE gbk,
    -- The repair order's plate, owner and repair category, as wide as in the repair order they
    -- are copied from.
    cp        char(20) COLLATE gbk,
    cz        char(60) COLLATE gbk,
    xllb      char(20) COLLATE gbk,
    fzr       char(20) COLLATE gbk,
    yxj       char(10) COLLATE gbk,
    yzx       char(10) COLLATE gbk,
    ts_zy     char(255) COLLATE gbk,
    ts_jjfa   char(255) COLLATE gbk,
    sh        integer,
    shr       char(20) COLLATE gbk,
    sh_date   datetime,
    chulipsn  char(50) COLLATE gbk,
    chulitime datetime,
    ischuli   integer
);
CREATE TRIGGER VQ_kvrp_repair_shouhou_tousu_identity AFTER INSERT ON VQ_kvrp_repair_shouhou_tousu
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_repair_shouhou_tousu SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
-- Saving, deleting and finding a complaint go by its number alone: two complaints never share one.
CREATE UNIQUE INDEX VQ_kvrp_repair_shouhou_tousu_yw_code ON VQ_kvrp_repair_shouhou_tousu (yw_code);

CREATE TABLE VQ_kvrp_repair_shouhou_tousu_bz (
    xh      integer,
    yw_code char(20) COLLATE gbk,
    zy      char(255) COLLATE gbk,
    jjfa    char(255) COLLATE gbk
);
CREATE TRIGGER VQ_kvrp_repair_shouhou_tousu_bz_identity AFTER INSERT ON VQ_kvrp_repair_shouhou_tousu_bz
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_repair_shouhou_tousu_bz SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE INDEX VQ_kvrp_repair_shouhou_tousu_bz_yw_code ON VQ_kvrp_repair_shouhou_tousu_bz (yw_code);
