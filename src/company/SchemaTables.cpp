// The layouts of every database file, kept as data: one line per table, "Table: Column kind, ...".
// Kinds: I integer (ids, counters), R real (amounts, numbers), T text (the default), D date (ISO text),
// M memo (long text), B bytes (pictures). "OT1-20" is the family OT1..OT20; "id+" is an auto-numbered
// key. Names match without regard to case, as the engine matches them.
#include "company/SchemaText.h"

namespace vantrel::schema_text {

// The company database (Ravodurevu12.mdb and its template).
const char* const company = R"(
Account: AccountID I, AccountName, AccountsGroupID I, AccountsGroupName, UnderGroupID I, UnderGroupName,
  OpBal R, DC, OpBal1 R, Amount1 R, MyOpBal1 R, Tag, PrintName, address, Address2, city, phone, mobile, email,
  ContactPerson, State, ITPAN, CSTNo, InterestRate R, AnnualDR R, BillByBill, PayeeID I, PayeeName,
  BedID I, BedName, WardID I, WardName, ServiceID I, ServiceName, RegdNo R, DoctorID I, DoctorName, Status,
  OT1-24, ON1-7 R, OM1 M, OD1-2 D, RowStamp I,
  LastYearID I, MadeStamp I, LastYearStamp I
AccountsGroup: AccountsGroupID I, AccountsGroupName, PrimaryGroup, UnderGroupID I, UnderGroup, UnderGroupName, DC, Tag, OT1, RowStamp I
Voucher: VoucherID I, VchNo I, TransactionType, EntryDate D, DueDate D, SubType, PostType, LongNarration,
  AccountID I, AccountName, PartyID I, PartyName, SaleTypeID I, SaleTypeName, DoctorID I, DoctorName,
  SupplierID I, SupplierName, StockID I, ItemId I, ItemName, Qty R, TotalQty R,
  PatientName, FatherName, address, city, ContactNo1, Age, Year, Gender, MaritalStatus, BloodGroup, DOB D, PatientType,
  FarmerName, BasicAmount R, ItemsAmount R, Subtotal R, BillSundryAmount R, MarginDiscount R,
  MarginDiscountPercentage R, MarginDiscountAmount R, TotalAmount R, ValueOfGoods R, CommittedAmt R, NetCommittedAmt R,
  VatAmount R, CGSTAmount R, SGSTAmount R, IGSTAmount R, AdditionalTaxAmount R, PurchaseBillNo, PaymentTerms,
  ChequeNo, ChequeDate D, ChequeBookID I, ChequeBookName, ChequeStatusID I, BankName, BrokerID I, BrokerName, TagID I,
  EWBSubType, EWBDocType, transMode, Distance R, EWBTransporter, TransID, TransDocNo, TransDocDate D, EWBVehicle,
  UserID I, UserName,
  OT1-20, ON1-20 R, OM1-15 M, OD1-4 D, RowStamp I
Ledger: VoucherID I, EntryDate D, TranType, SubType, PostType T =Posted, AccountID I, AccountName, Amount R, DC, Amount1 R,
  ShortNarration, AccountsGroupID I, AccountsGroupName, UnderGroupID I, UnderGroupName, UserID I, UserName,
  OT1-5, ON1-5 R, OM1-7 M
Company: CompanyName, DealsIn, address, Address2, city, phone, mobile, email, Website, TINNo, CSTNo, ITPAN,
  DlNo1, DlNo2, SubName, EnableSED, DutyType, ExciseType, Stockist M, Country, ADD1, ADD2, Add3, Add10,
  CountryIndex R, Distt, BEDRate R, State, StateCode, GSTNo, Pincode, Area, ISDCode,
  OT1-10, OM1-5 M, RowStamp I
FinancialYear: StartDate D, EndDate D
Options: AskForBillPrinting, AllowRestrictedEntries, BillFooter1, ClosingStockValuation, ItemValuationPrice,
  OT1-78, ON1-30 R, OM1 M, YN1-3 I, SMSPart2
VoucherNumbering: Purchase, Sale, PurchaseReturn, SaleReturn, SaleChallan, Payment, Receipt, Journal, CashPayment
Users: UserID I, UserName, UserFullName, UserPosition, Password, Password1, OT1, RowStamp I
Login: LoginNo I, UserID I, LoginDateTime D, LogOut D
UserProfile: PositionID I, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1, RowStamp I
TimeLine: VoucherID I, EntryDate D, EntryTime, UserID I, UserName, LoginNo I, TransactionType, ActionTaken,
  VchNo I, Description, TotalAmount R, OT1-2, OD1 D
Patient: PatientID I, PatientNo I, PatientID1, PatientName, FName, Address, Address2, City, Mobile, Gender,
  BGroup, Marital, Age, DOB D, EntryDate D, TransactionType
Inventory: VoucherID I, EntryDate D, VchNo I, TransactionType, SubType, ItemID I, ItemName, UnitName, PerUnitName,
  ItemCompanyID I, ItemCompanyName, SaltName, Specification, TreamentName, MasterPlanID I, MasterPlanName,
  BatchID I, Cases R, Qty R, AltQty R, Free R, Price R, OurPrice R, SelectedPrice R, BasicAmount R, DiscountRate R,
  DiscountAmt R, Subtotal R, TaxableAmt R, HSNCode, VatSlabName, VatPercentage R, SGSTPercentage R,
  CGSTPercentage R, IGSTPercentage R, RDFRate R, RDFValue R, MarketFeesRate R, AccountID I, AccountName,
  TransactionAccountID I, TransactionAccountName, PurchaseBillNo, UserID I, UserName,
  OT1, ON1-5 R, OM1 M
Transaction: VoucherID I, VchNo I, TransactionType, Date D, ItemId I, ItemName, MasterPlanID I, MasterPlanName,
  Qty R, Price R, Subtotal R, TransactionAccountID I, TransactionAccountName, ON1-2 R, OM1 M
BillSundry: BillSundryID I, BillSundryName, PrintName, BillSundryType, IE, ApplyOn, Percentage R, Symbol,
  AccountID I, AccountName, GSTApplicable R, VatSlabID I, VatSlabName, SGSTPercentage R, CGSTPercentage R,
  IGSTPercentage R, TaxCategory, HSNCode, OT1, ON1-2 R, OM1 M, RowStamp I
BillSundryTransaction: VoucherID I, BillSundryID I, BillSundryName, BillSundryType, OnValue R, Percentage R, Amount R
Ref: RefID I, RefNo, VoucherID I, VchNo I, TransactionType, EntryDate D, DueDate D, AccountID I, AccountName,
  Method, RefAmount R, DC, AccountsGroupID I, AccountsGroupName, UnderGroupID I, UnderGroupName, OT1, ON1-4 R
Barcode: VoucherID I, AccountID I, ItemID I, OT1-2, ON1 R, OM1 M
Items: ItemID I, ItemName, ItemCompanyID I, ItemCompanyName, ItemGroupName, UnitName, SaltName, DivisionID I,
  DivisionName, SalePrice R, LabourRate R, SewingRate R, DaamiRate R, MarketFeesRate R, RDFRate R, VatSlabID I,
  SaleAccountID I, SaleAccountName, PurchaseAccountID I, PurchaseAccountName, SGSTPercentage R, CGSTPercentage R,
  IGSTPercentage R, OpStockQty R, OpStockValue R, ON1 R, OM1-3 M, RowStamp I
ItemCompany: ItemCompanyID I, ItemCompanyName, RowStamp I
Batch: ItemCompanyID I, ItemCompanyName, OpStock R, OpStockQty R, ConversionFactor R, BatchID I, ItemName, OpStockValue R
ServiceHead: ServiceHeadID I, ServiceHeadName, Price R, AccountID I, OT1, ON1 R, RowStamp I
SaleType: SaleTypeID I, SaleTypeName, AccountID I, AccountName, OT1, ON1 R, RowStamp I
PartyRates: PartyID I, PartyName, AccountID I, AccountName, SaleTypeID I, ItemCOmpanyID I, ItemCOmpanyName,
  SpecialRate R, ON1-2 R, RowStamp I
Additional: MasterType, NoOfFields R, OT1-30, ON1-10 R
StdNarration: StdNarrationID I, StdNarrationName, Entry, RowStamp I
Material: MaterialName, ON1-2 R, OM1 M
Pack: PackID I, PackName, OM1 M, RowStamp I
Reminder: ReminderID I, AccountID I, AccountName, Subject, ReminderDate D, Notes M, Completed
VatSlab: VatSlabID I, VatSlabName, TaxCategory, SGSTPercentage R, CGSTPercentage R, IGSTPercentage R,
  SpecialCess R, AsPer
ChequeBook: ChequeBookID I, BookName, AccountName, AccountID I
ChequeStatus: ChequeStatusID I, BookName, AccountName, ChequeNumber, AccountID I, ChequeBookID I
TradingSettings: TitleID I, TitleName, Side, GPRatio R, AccountID I, AccountName
ClosingStock: Month, ClosingStockValue R
Tran: Date D, PostType, AccountID I, DC, Amount R
Vat: VoucherID I, EntryDate D, TransactionType, Region, TaxationType, InputTaxCredit, ZeroTaxType, IGSTPercentage R
Serials: SerialID I, SerialNo, TransactionType, Qty1 R
Diary: Date D, Diary M, OM1-5 M, T1-5
State: StateID I, StateName, StateType, StateCode, OT1-5, ON1-5 R, RowStamp I
Ward: WardID I, WardName, OT1-5, ON1-5 R, RowStamp I
Bed: BedID I, BedName, OT1-5, ON1-5 R, RowStamp I
Appointment: AppointmentID I, AppointmentNo I, EntryDate D, PatientName, Address, City, Mobile, Purpose,
  DoctorID I, DoctorName, AppointmentDate D, AppointmentTime D, Status, OM1-5 M, OT1-5, ON1-5 R, RowStamp I
)";

// The register (Rirurizur12.mdb); the info database starts as a copy of it.
const char* const registerDb = R"(
Company: CompanyID I, CompanyName, path, address, Address2, city, phone, mobile, email, Website, StartDate D, EndDate D
Path: DefaultPath, BackupPath, OT1-13, ON1-11 R, OM1-15 M, OD1 D
Printing: FromDate D, C1-12, T1-80, N1-15 R, M1-17 M, OT1-34, ON1-16 R, OM1-28 M
Design: DesignID I, DesignName, TransactionType, SetDefault, path, RowStamp I
VendorSecret: Name, Value
)";

const char* const infoExtra = R"(
dailyupdates: releaseid, releasedate D, software, version, title, whatsnew M, httplink, downloadlink
)";

const char* const package = R"(
Develop: Company, mobile, email, Website, CSTNo, Product, MainPicture B, SplashPicture B, VideoLink M,
  OT1-4, ON1-10 R, OM1-3 M
VideosLink: id+ I, SerialNo R, Title M, VideoLink M, Description M, ReleaseDate D
)";

const char* const sms = R"(
Printing: FromDate D, C1-12, T1-80, N1-15 R, M1-17 M, OT1-34, ON1-16 R, OM1-28 M
Printing1: FromDate D, ToDate, M1-4 M
)";

const char* const whatsApp = R"(
wa: t1, wanumber, M1 M, Msg M
)";

// Lookups the books and registers make on every opening; "unique" marks a document's or master's key.
// An account's ledger index carries the columns its balances read (book, amount, kind), so a balance
// as of a day reads the index alone, never the rows; a second one, in date and voucher order, the
// columns an account's ledger shows (the name each line was posted under too) and the amount as typed
// its cash and bank book shows, so either reads a few pages of its own rather than nearly every page
// of the lines (which a desk reads again after another desk's save, and which no page cache holds
// for a file of several years). The date index
// carries what the trial balance adds for the days of a month begun. The accounts in list order
// carry what the final accounts read of them, the signed opening the grouped trial balance adds by
// group too (a first report after login would otherwise read every account's row). A visit's next OPD number
// (the day's highest in its series, by the series' id) is one step down its own index: without it the
// engine, knowing no row counts, reads every visit of the series at each save.
const char* const companyIndexes = R"(
unique Voucher(VoucherID)
Voucher(TransactionType, EntryDate, VchNo, VoucherID)
Voucher(TransactionType, EntryDate, SaleTypeID, ON1)
Voucher(TransactionType, SaleTypeID, VchNo)
Voucher(EntryDate)
Ledger(AccountID, EntryDate, ON5, Amount1, TranType)
Ledger(AccountID, EntryDate, VoucherID, ON5, DC, Amount1, TranType, OT5, OM6, ShortNarration, AccountName, Amount)
Ledger(AccountID, DC, Amount)
Ledger(VoucherID)
Ledger(EntryDate, DC, AccountID, ON5, Amount1, TranType)
unique Account(AccountID)
Account(AccountName NOCASE, AccountID, city, AccountsGroupID, OpBal, DC, OpBal1)
Account(AccountsGroupID)
unique AccountsGroup(AccountsGroupID)
Inventory(VoucherID)
Transaction(VoucherID)
BillSundryTransaction(VoucherID)
Ref(AccountID)
Ref(VoucherID)
Barcode(ItemID, OT2)
Patient(PatientID)
TimeLine(EntryDate)
TimeLine(VoucherID)
Login(LoginNo)
Patient(Mobile)
Patient(PatientName)
Patient(PatientID1)
Appointment(AppointmentDate)
Voucher(TransactionType, ~SupplierName)
Voucher(TransactionType, ~PatientName)
Voucher(TransactionType, ~FatherName)
Voucher(TransactionType, ~ContactNo1)
Voucher(TransactionType, ~city)
Voucher(TransactionType, VchNo)
Account(AccountsGroupID, ~PrintName)
Account(AccountsGroupID, RegdNo)
Account(AccountsGroupID, ~BedName)
Account(AccountsGroupID, ~mobile)
Patient(~PatientName)
Patient(~FName)
Patient(~City)
Patient(~Mobile)
Appointment(EntryDate, AppointmentNo)
Diary(Date)
Reminder(ReminderDate)
Items(ItemID)
Inventory(ItemID, EntryDate)
Inventory(AccountID)
Inventory(TransactionType, EntryDate, VchNo, VoucherID, ON1)
)";

} // namespace vantrel::schema_text
