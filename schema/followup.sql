-- After-sales follow-up: one row per settled repair order to be called back (by_2 = the order's
-- number, by_1 = the follow-up person, NULL while unassigned) and the questionnaire of each
-- followed-up order (every answer 1 = ticked, 0 = cleared).

CREATE TABLE VQ_kvrp_repair_shouhou_service (
    xh      integer,
    by_2    char(60) COLLATE gbk,
    by_1    char(60) COLLATE gbk,
    by_3    datetime,
    cp      char(60) COLLATE gbk,
    cz      char(60) COLLATE gbk,
    cx      char(60) COLLATE gbk,
    lxr     char(60) COLLATE gbk,
    dh      char(60) COLLATE gbk,
    czdh    char(30) COLLATE gbk,
    fdjhm   char(60) COLLATE gbk,
    cjhm    char(60) COLLATE gbk,
    xllb    char(20) COLLATE gbk,
    js_date datetime,
    gz_date datetime,
    sm      char(60) COLLATE gbk,
    jzzt    char(20) COLLATE gbk,
    jsdh    char(60) COLLATE gbk,
    gzsx    integer,
    xszt    integer,
    memo    char(40) COLLATE gbk
);
CREATE TRIGGER VQ_kvrp_repair_shouhou_service_identity AFTER INSERT ON VQ_kvrp_repair_shouhou_service
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_repair_shouhou_service SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE INDEX VQ_kvrp_repair_shouhou_service_by_2 ON VQ_kvrp_repair_shouhou_service (by_2);

CREATE TABLE VQ_kvrp_repair_shouhou_genzong (
    xh         integer,
    yw_code    char(20) COLLATE gbk,
    "索赔免费" integer,
    "部分付费" integer,
    "全部付费" integer,
    "保养"     integer,
    "维修"     integer,
    "电话错误" integer,
    "拒绝回访" integer,
    "其他"     integer,
    "很好"     integer,
    "好"       integer,
    "一般"     integer,
    "不满意"   integer,
    "投诉"     integer,
    "服务态度" integer,
    "维修质量" integer,
    "维修价格" integer,
    "维修时间" integer,
    "配件供应" integer,
    "其他2"    integer
);
CREATE TRIGGER VQ_kvrp_repair_shouhou_genzong_identity AFTER INSERT ON VQ_kvrp_repair_shouhou_genzong
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_repair_shouhou_genzong SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE INDEX VQ_kvrp_repair_shouhou_genzong_yw_code ON VQ_kvrp_repair_shouhou_genzong (yw_code);
