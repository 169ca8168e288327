#!/usr/bin/perl
# Lists a DBF file's records with the Perl XBase module, one "recno<TAB>deleted<TAB>value..." a
# line: the record number from 1, 1 for a deleted record, then each named field's value as it
# reads it, in hexadecimal (so the table's own code page survives; the module hands character
# fields over without their trailing blanks).
# Usage: read_dbf.pl FILE FIELD...
use strict;
use warnings;
use XBase;

my $file = shift or die "usage: read_dbf.pl FILE FIELD...\n";
my @fields = @ARGV;
my $table = XBase->new($file) or die XBase->errstr;
for my $n (0 .. $table->last_record) {
    my ($deleted, @values) = $table->get_record($n, @fields);
    die $table->errstr unless defined $deleted;
    print join("\t", $n + 1, $deleted ? 1 : 0,
               map { defined $_ ? unpack('H*', $_) : '' } @values), "\n";
}
$table->close;
