-- Tables of the surrounding workshop application that its stand-ins read: appointments, and the
-- small lists behind the drop-downs of the tool purchase order and the recipient layout.

-- Appointments: number, plate, owner, mobile, appointment time and remark.
CREATE TABLE VQ_kvrp_repair_yuyue (
    xh      integer,
    yw_code char(20) COLLATE gbk,
    cp      char(20) COLLATE gbk,
    cz      char(60) COLLATE gbk,
    mobile  char(40) COLLATE gbk,
    yy_date datetime,
    bz      char(200) COLLATE gbk
);
CREATE TRIGGER VQ_kvrp_repair_yuyue_identity AFTER INSERT ON VQ_kvrp_repair_yuyue
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_repair_yuyue SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- Suppliers; the purchase header's gys holds gys_name.
CREATE TABLE BA_kvrp_gonghuoshang_info (
    xh       integer,
    gys_code char(20) COLLATE gbk,
    gys_name char(60) COLLATE gbk
);
CREATE TRIGGER BA_kvrp_gonghuoshang_info_identity AFTER INSERT ON BA_kvrp_gonghuoshang_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_gonghuoshang_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- Warehouses; the purchase header's and the stock's ck hold mc.
CREATE TABLE BA_kvrp_cangku_info (
    xh      integer,
    ck_code char(20) COLLATE gbk,
    mc      char(60) COLLATE gbk
);
CREATE TRIGGER BA_kvrp_cangku_info_identity AFTER INSERT ON BA_kvrp_cangku_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_cangku_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- Currencies; the purchase line's bz holds namez.
CREATE TABLE BA_kvrp_bizhong_info (
    xh    integer,
    code  char(10) COLLATE gbk,
    namez char(20) COLLATE gbk
);
CREATE TRIGGER BA_kvrp_bizhong_info_identity AFTER INSERT ON BA_kvrp_bizhong_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_bizhong_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- Units; the purchase line's dw holds mc.
CREATE TABLE BA_kvrp_unit_info (
    xh integer,
    mc char(20) COLLATE gbk
);
CREATE TRIGGER BA_kvrp_unit_info_identity AFTER INSERT ON BA_kvrp_unit_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_unit_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- People who receive tools and materials; the tool issue's lyr holds mc.
CREATE TABLE BA_kvrp_lingliao_psn_info (
    xh integer,
    mc char(20) COLLATE gbk
);
CREATE TRIGGER BA_kvrp_lingliao_psn_info_identity AFTER INSERT ON BA_kvrp_lingliao_psn_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_lingliao_psn_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- The SMS outbox: one row per message the SMS window hands to its gateway. sjhm is the mobile
-- number, nr the text, ts its segment count, zt the status the gateway gave it, pc the batch (one
-- press of 发送 is one batch) and fs_date the time it was queued.
CREATE TABLE VQ_kvrp_sms_outbox (
    xh      integer,
    sjhm    char(60) COLLATE gbk,
    nr      char(2000) COLLATE gbk,
    ts      integer,
    zt      char(20) COLLATE gbk,
    pc      char(20) COLLATE gbk,
    fs_date datetime
);
CREATE TRIGGER VQ_kvrp_sms_outbox_identity AFTER INSERT ON VQ_kvrp_sms_outbox
WHEN NEW.xh IS NULL BEGIN
    UPDATE VQ_kvrp_sms_outbox SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE INDEX VQ_kvrp_sms_outbox_pc ON VQ_kvrp_sms_outbox (pc);

-- The operators who log in at a workstation: czy_id is the operator id (gs_operid), czy_name the
-- name (gs_opername), ry_code the staff code (g_ry_code), sh_right 1 when the operator may audit,
-- mm the hash of the password (its salt and derived key; NULL until the operator sets one at the
-- first login). The password itself is never stored.
CREATE TABLE BA_kvrp_czy_info (
    czy_id   char(8) COLLATE gbk PRIMARY KEY,
    czy_name char(20) COLLATE gbk,
    ry_code  char(20) COLLATE gbk,
    sh_right integer NOT NULL DEFAULT 0,
    mm       char(200) COLLATE gbk
);
