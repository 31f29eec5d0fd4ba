-- Master data: the customer vehicle archive, the reception staff, the car types and the reminder
-- settings. Texts are char(n) of n GBK bytes; every text column compares in GBK order.

CREATE TABLE BA_kvrp_repair_repaircustomer_info (
    xh          integer,
    mc          char(60) COLLATE gbk,
    pycode      char(60) COLLATE gbk,
    customer_id char(20) COLLATE gbk,
    phone       char(40) COLLATE gbk,
    mobile      char(40) COLLATE gbk,
    linkman     char(16) COLLATE gbk,
    address     char(80) COLLATE gbk,
    postcode    char(10) COLLATE gbk,
    web         char(60) COLLATE gbk,
    email       char(40) COLLATE gbk,
    oicq        char(20) COLLATE gbk,
    bank        char(30) COLLATE gbk,
    banknumber  char(40) COLLATE gbk,
    fax         char(20) COLLATE gbk,
    custsource  char(20) COLLATE gbk,
    custtype    char(20) COLLATE gbk,
    custarea    char(30) COLLATE gbk,
    custgrade   char(20) COLLATE gbk,
    custattach  char(20) COLLATE gbk,
    custflag    char(1) COLLATE gbk,
    regidate    datetime,
    custom1     char(40) COLLATE gbk,
    custom2     char(40) COLLATE gbk,
    custom3     char(40) COLLATE gbk,
    custom4     char(40) COLLATE gbk,
    custom5     char(40) COLLATE gbk,
    forshort    char(20) COLLATE gbk,
    shortpy     char(20) COLLATE gbk,
    dept        char(20) COLLATE gbk,
    shares      char(20) COLLATE gbk,
    cz          char(60) COLLATE gbk,
    cx          char(60) COLLATE gbk,
    fdjhm       char(60) COLLATE gbk,
    cjhm        char(60) COLLATE gbk,
    bxzl        char(60) COLLATE gbk,
    bx_dates    datetime,
    bx_datee    datetime,
    ns_date     datetime,
    sc_date     datetime,
    xszk        numeric(18,0),
    "录入人"    char(50) COLLATE gbk,
    birthday    datetime,
    bz          char(50) COLLATE gbk,
    tybz        integer,
    bxgs        char(50) COLLATE gbk
);
CREATE TRIGGER BA_kvrp_repair_repaircustomer_info_identity AFTER INSERT ON BA_kvrp_repair_repaircustomer_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_repair_repaircustomer_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- Staff: active when tybz < 2 and tybz <> 1 (a NULL stop flag is not active).
CREATE TABLE BA_kvrp_receive_psn_info (
    xh   integer,
    jcr  char(20) COLLATE gbk,
    tybz integer
);
CREATE TRIGGER BA_kvrp_receive_psn_info_identity AFTER INSERT ON BA_kvrp_receive_psn_info
WHEN NEW.xh IS NULL BEGIN
    UPDATE BA_kvrp_receive_psn_info SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;

-- Car types: the name is what the archive, the repair orders and the purchase lines carry.
CREATE TABLE BA_kvrp_car_type_info (
    mc char(60) COLLATE gbk
);

-- Reminder settings, one row per kind of reminder (102 = birthday reminder; io 't' = switched on,
-- shu = days ahead).
CREATE TABLE vq_kvrp_car_repair_xxtx (
    id  integer,
    io  char(10) COLLATE gbk,
    shu integer
);
